#pragma once
// Owners for COM's own resources: interface references, wide strings
// (BSTR) and variants, each released exactly once. Also the conversions
// between the program's ANSI texts and the wide texts that COM takes.

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <string>
#include <utility>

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

// A wide string in the system allocator, as COM passes texts.
class UniqueBstr {
public:
    UniqueBstr() = default;
    explicit UniqueBstr(const wchar_t* text) : bstr_(SysAllocString(text)) {}
    explicit UniqueBstr(const std::wstring& text)
        : bstr_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~UniqueBstr() { reset(); }
    UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.bstr_, nullptr));
        return *this;
    }
    UniqueBstr(const UniqueBstr&) = delete;
    UniqueBstr& operator=(const UniqueBstr&) = delete;

    BSTR get() const { return bstr_; }
    void reset(BSTR adopted = nullptr) {
        if (BSTR old = std::exchange(bstr_, adopted)) SysFreeString(old);
    }

private:
    BSTR bstr_ = nullptr;
};

// A variant, cleared when it goes.
class UniqueVariant {
public:
    UniqueVariant() { VariantInit(&value_); }
    // A text variant.
    explicit UniqueVariant(const std::wstring& text) : UniqueVariant() {
        V_VT(&value_) = VT_BSTR;
        V_BSTR(&value_) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    ~UniqueVariant() { VariantClear(&value_); }
    // A variant is plain data plus what it owns: moving copies the bits and
    // leaves the source empty.
    UniqueVariant(UniqueVariant&& other) noexcept : value_(other.value_) {
        VariantInit(&other.value_);
    }
    UniqueVariant& operator=(UniqueVariant&& other) noexcept {
        if (this != &other) {
            VariantClear(&value_);
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    UniqueVariant(const UniqueVariant&) = delete;
    UniqueVariant& operator=(const UniqueVariant&) = delete;

    const VARIANT& get() const { return value_; }
    VARIANT& get() { return value_; }
    // For out parameters: clears the current value and returns the slot.
    VARIANT* Put() {
        VariantClear(&value_);
        return &value_;
    }

private:
    VARIANT value_;
};

// ANSI code page text to wide text and back; characters without a mapping
// become the code page's default character.
inline std::wstring WideFromAnsi(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

inline std::string AnsiFromWide(const wchar_t* text, size_t length) {
    if (!text || length == 0) return {};
    const int size = static_cast<int>(length);
    std::string ansi(WideCharToMultiByte(CP_ACP, 0, text, size, nullptr, 0, nullptr, nullptr),
                     '\0');
    WideCharToMultiByte(CP_ACP, 0, text, size, ansi.data(), static_cast<int>(ansi.size()), nullptr,
                        nullptr);
    return ansi;
}

inline std::string AnsiFromBstr(BSTR text) {
    return AnsiFromWide(text, SysStringLen(text));
}

// "CLSID\{...}": where a class is registered below HKEY_CLASSES_ROOT.
inline std::string ClassKeyPath(REFCLSID clsid) {
    wchar_t text[40] = {};
    StringFromGUID2(clsid, text, static_cast<int>(sizeof text / sizeof text[0]));
    return "CLSID\\" + AnsiFromWide(text, lstrlenW(text));
}
