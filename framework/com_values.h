#pragma once
// Owners for the values COM passes: wide strings (BSTR) and variants, each
// released exactly once.

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <utility>

#include "text/wide_text.h"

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

// A BSTR's text in the code page.
inline std::string AnsiFromBstr(BSTR text) { return AnsiFromWide(text, SysStringLen(text)); }
