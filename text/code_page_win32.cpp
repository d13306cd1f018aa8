#include "text/code_page.h"
#include "text/wide_text.h"

// wchar_t is 16 bits wide on Windows, so the registry's names pass as they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

std::string AnsiFromUtf16(const std::u16string& text) {
    return AnsiFromWide(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

std::u16string Utf16FromAnsi(const std::string& text) {
    const std::wstring wide = WideFromAnsi(text);
    return std::u16string(wide.begin(), wide.end());
}

bool IsAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }
