#pragma once
// Pictures as the screen would show them, for telling images apart (or
// finding them equal) by what they show.

#include <windows.h>

#include <functional>
#include <vector>

// The pixels of a square of `size` filled with `background`, then drawn on
// by `draw`: top row first, each pixel as 0x00RRGGBB plus the byte above.
std::vector<DWORD> DrawnPixels(int size, COLORREF background, const std::function<void(HDC)>& draw);

// The icon's pixels drawn at the size over white.
std::vector<DWORD> IconPixels(HICON icon, int size);
