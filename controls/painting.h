#pragma once
// Drawing helpers shared by the skinned parts of the window: a bitmap of the
// executable across a strip, at a screen scale, and a one-pixel 3D frame.

#include <windows.h>

#include "framework/unique_handle.h"

// Fills a strip `width` pixels wide from (0, 0) with bitmap resource
// `bitmapId`. A strip no wider than the bitmap shows its left part, unscaled.
// A wider one shows the columns left of `seamColumn` at its left edge and the
// columns from it on at its right edge, unscaled, and column `seamColumn`
// stretched across the gap. False when there is no surface or no such bitmap.
// The bitmap is loaded for this call only, so nothing stays held between paints.
bool DrawBitmapResourceAcross(HDC dc, int width, int bitmapId, int seamColumn);

// A picture of the executable comes in the sizes of kBitmapScales: bitmap
// resource `bitmapId` at 100 %, and the larger ones at `bitmapId` plus one and
// two steps.
constexpr int kScaledBitmapIdStep = 1000;

// The picture at the size `dpi` asks for, from its smallest version at least
// as large (made smaller smoothly where it is larger), or from the largest
// there is (made larger smoothly). Null when there is no such bitmap.
UniqueGdiObject LoadBitmapForDpi(int bitmapId, int dpi);

// The bitmap across a strip `width` wide and `height` high, as
// DrawBitmapResourceAcross draws a resource; where the strip is taller than
// the picture, the picture's last row goes on to its bottom.
void DrawBitmapAcross(HDC dc, HBITMAP bitmap, int width, int height, int seamColumn);

// A one-pixel frame on the rectangle's edge: the top row and left column in
// `topLeft`, the right column and bottom row in `bottomRight`, which also takes
// the top-right and bottom-left corners. Leaves `bottomRight` as the surface's
// background colour.
void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight);
