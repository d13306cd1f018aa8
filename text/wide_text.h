#pragma once
// The code page's texts as the wide texts Windows' COM interfaces take, and
// back (Windows only).

#include <windows.h>

#include <string>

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
