#include "framework/environment.h"

#include <windows.h>

#include <vector>

std::string ExpandEnvironmentReferences(const std::string& text) {
    const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0) return text;
    // One byte more than asked for: some systems' ANSI call counts short.
    std::vector<char> expanded(size + 1);
    if (ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size + 1) == 0) return text;
    return expanded.data();
}
