#pragma once
// Case mapping of 8-bit text in the system's ANSI code page. On Windows this
// is the platform's own mapping; elsewhere it is ASCII only.

#include <string>

// Lower- and upper-cased copies; the length never changes.
std::string ToLowerAnsi(std::string text);
std::string ToUpperAnsi(std::string text);
