#include "text/code_page.h"

// Without the platform's tables the code page is taken to be ASCII: every
// other character is one that the code page cannot spell.
namespace {
constexpr char kReplacement = '?';
}

std::string AnsiFromUtf16(const std::u16string& text) {
    std::string ansi;
    ansi.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            ansi += static_cast<char>(unit);
            continue;
        }
        // A surrogate pair is one character and one replacement.
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (pair) ++i;
        ansi += kReplacement;
    }
    return ansi;
}

std::u16string Utf16FromAnsi(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        wide += byte < 0x80 ? static_cast<char16_t>(byte) : u'?';
    }
    return wide;
}

bool IsAnsiLeadByte(unsigned char) { return false; }
