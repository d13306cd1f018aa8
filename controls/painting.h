#pragma once
// Drawing helpers shared by the skinned parts of the window: a bitmap of the
// executable at a point or at a screen scale, and a one-pixel 3D frame.

#include <windows.h>

#include "framework/unique_handle.h"

// Copies bitmap resource `bitmapId` of the executable, unscaled, with its
// top-left corner at (x, y). False when there is no surface or no such bitmap.
// The bitmap is loaded for this call only, so nothing stays held between paints.
bool DrawBitmapResource(HDC dc, int x, int y, int bitmapId);

// A picture of the executable comes in the sizes of kBitmapScales: bitmap
// resource `bitmapId` at 100 %, and the larger ones at `bitmapId` plus one and
// two steps.
constexpr int kScaledBitmapIdStep = 1000;

// The picture at the size `dpi` asks for, from its smallest version at least
// as large (made smaller smoothly where it is larger), or from the largest
// there is (made larger smoothly). Null when there is no such bitmap.
UniqueGdiObject LoadBitmapForDpi(int bitmapId, int dpi);

// Fills (0, 0, width, height) with the bitmap: unscaled at the top-left
// corner, its last column repeated to the right edge and its last row to the
// bottom edge, so that a strip larger than the picture shows its edge colours
// instead of what was there.
void DrawBitmapFilling(HDC dc, HBITMAP bitmap, int width, int height);

// A one-pixel frame on the rectangle's edge: the top row and left column in
// `topLeft`, the right column and bottom row in `bottomRight`, which also takes
// the top-right and bottom-left corners. Leaves `bottomRight` as the surface's
// background colour.
void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight);
