#include "controls/painting.h"

#include "framework/unique_handle.h"

namespace {

// Fills (x, y) to (x + width, y + height), right and bottom edges excluded,
// and leaves `colour` as the surface's background colour.
void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    SetBkColor(dc, colour);
    const RECT area = {x, y, x + width, y + height};
    // An opaque text output without text fills with the background colour.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

}  // namespace

bool DrawBitmapResource(HDC dc, int x, int y, int bitmapId) {
    if (!dc) return false;
    // Declared before the memory surface so that the surface goes first.
    UniqueGdiObject bitmap(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId)));
    if (!bitmap) return false;
    BITMAP size = {};
    GetObjectA(bitmap.get(), sizeof size, &size);
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) return false;
    SelectObject(source.get(), bitmap.get());
    BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
    return true;
}

void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight) {
    FillSolid(dc, x, y, width - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, height - 1, topLeft);
    FillSolid(dc, x + width - 1, y, 1, height, bottomRight);
    FillSolid(dc, x, y + height - 1, width, 1, bottomRight);
}
