#pragma once
// References to COM interfaces, each released exactly once.

#include <windows.h>

#include <unknwn.h>

#include <utility>

// Where the program lets COM find a class: in this process, in a handler, or
// as a server of its own.
constexpr DWORD kAnyComServer = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// One reference to a COM interface. Move-only, so that every AddRef the
// program makes is visible where it is made.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Adopts a reference the caller already holds.
    explicit ComPtr(Interface* adopted) : pointer_(adopted) {}
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& other) noexcept : pointer_(other.release()) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    Interface* release() { return std::exchange(pointer_, nullptr); }
    void reset(Interface* adopted = nullptr) {
        if (Interface* old = std::exchange(pointer_, adopted)) old->Release();
    }
    // For out parameters: drops the current reference and returns the slot.
    Interface** Put() {
        reset();
        return &pointer_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // Another interface of the same object; empty when it has none.
    template <typename Other>
    ComPtr<Other> As(REFIID iid) const {
        ComPtr<Other> other;
        if (pointer_) pointer_->QueryInterface(iid, other.PutVoid());
        return other;
    }

private:
    Interface* pointer_ = nullptr;
};
