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

// A bitmap resource of the executable, selected into a memory surface made
// for `dc`, with its size.
class LoadedBitmap {
public:
    LoadedBitmap(HDC dc, int bitmapId)
        : bitmap_(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId))) {
        if (!dc || !bitmap_) return;
        GetObjectA(bitmap_.get(), sizeof size_, &size_);
        surface_.reset(CreateCompatibleDC(dc));
        if (surface_) SelectObject(surface_.get(), bitmap_.get());
    }
    explicit operator bool() const { return surface_.get() != nullptr; }
    HDC Dc() const { return surface_.get(); }
    int Width() const { return size_.bmWidth; }
    int Height() const { return size_.bmHeight; }

private:
    // Declared before the memory surface so that the surface goes first.
    UniqueGdiObject bitmap_;
    BITMAP size_ = {};
    UniqueMemoryDc surface_;
};

}  // namespace

bool DrawBitmapResourceAcross(HDC dc, int width, int bitmapId, int seamColumn) {
    const LoadedBitmap bitmap(dc, bitmapId);
    if (!bitmap) return false;
    const int height = bitmap.Height();
    if (width <= bitmap.Width() || seamColumn < 0 || seamColumn >= bitmap.Width()) {
        BitBlt(dc, 0, 0, bitmap.Width(), height, bitmap.Dc(), 0, 0, SRCCOPY);
        return true;
    }
    const int rightPart = bitmap.Width() - seamColumn;
    BitBlt(dc, 0, 0, seamColumn, height, bitmap.Dc(), 0, 0, SRCCOPY);
    StretchBlt(dc, seamColumn, 0, width - bitmap.Width(), height, bitmap.Dc(), seamColumn, 0, 1,
               height, SRCCOPY);
    BitBlt(dc, width - rightPart, 0, rightPart, height, bitmap.Dc(), seamColumn, 0, SRCCOPY);
    return true;
}

void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight) {
    FillSolid(dc, x, y, width - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, height - 1, topLeft);
    FillSolid(dc, x + width - 1, y, 1, height, bottomRight);
    FillSolid(dc, x, y + height - 1, width, 1, bottomRight);
}
