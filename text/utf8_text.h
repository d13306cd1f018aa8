#pragma once
// UTF-8, as files meant for other programs (a CSV export) are written.

#include <string>

// The UTF-16 text in UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::u16string& text);
