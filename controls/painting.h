#pragma once
// Drawing helpers shared by the skinned parts of the window: a bitmap of the
// executable at a point and a one-pixel 3D frame.

#include <windows.h>

// Copies bitmap resource `bitmapId` of the executable, unscaled, with its
// top-left corner at (x, y). False when there is no surface or no such bitmap.
// The bitmap is loaded for this call only, so nothing stays held between paints.
bool DrawBitmapResource(HDC dc, int x, int y, int bitmapId);

// A one-pixel frame on the rectangle's edge: the top row and left column in
// `topLeft`, the right column and bottom row in `bottomRight`, which also takes
// the top-right and bottom-left corners. Leaves `bottomRight` as the surface's
// background colour.
void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight);
