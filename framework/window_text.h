#pragma once
// A window's text, whole.

#include <windows.h>

#include <string>

// The window's current text; "" when it has none.
std::string WindowText(HWND window);
