#pragma once
// Drawing helpers shared by the skinned parts of the window: a bitmap of the
// executable across a strip, and a one-pixel 3D frame.

#include <windows.h>

// Fills a strip `width` pixels wide from (0, 0) with bitmap resource
// `bitmapId`. A strip no wider than the bitmap shows its left part, unscaled.
// A wider one shows the columns left of `seamColumn` at its left edge and the
// columns from it on at its right edge, unscaled, and column `seamColumn`
// stretched across the gap. False when there is no surface or no such bitmap.
// The bitmap is loaded for this call only, so nothing stays held between paints.
bool DrawBitmapResourceAcross(HDC dc, int width, int bitmapId, int seamColumn);

// A one-pixel frame on the rectangle's edge: the top row and left column in
// `topLeft`, the right column and bottom row in `bottomRight`, which also takes
// the top-right and bottom-left corners. Leaves `bottomRight` as the surface's
// background colour.
void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight);
