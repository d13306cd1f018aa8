#pragma once

#include <windows.h>

// Centres the window over its owner when that is visible and not minimised,
// else in the work area, and keeps it inside the work area. Size, z-order
// and activation do not change.
void CenterWindow(HWND window);
