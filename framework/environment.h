#pragma once
// The process's environment (Windows only).

#include <string>

// The text with each %NAME% reference to a variable replaced by its value,
// as the system does for a REG_EXPAND_SZ value; references to variables that
// do not exist stay as written. The text itself when it cannot be expanded.
std::string ExpandEnvironmentReferences(const std::string& text);
