#pragma once
// Conversions between the registry's exact UTF-16 names and the 8-bit texts
// of the system's ANSI code page, which the program's user interface, its
// language file and the registry editor's keystrokes use.

#include <string>

// The text in the code page; a character the code page cannot spell becomes
// the code page's replacement character. Embedded zeros are kept.
std::string AnsiFromUtf16(const std::u16string& text);
// The code page's text as UTF-16.
std::u16string Utf16FromAnsi(const std::string& text);

// True when the byte opens a double-byte character of the code page (never
// without the platform's tables).
bool IsAnsiLeadByte(unsigned char byte);
