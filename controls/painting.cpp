#include "controls/painting.h"

#include <algorithm>

#include "controls/layout_math.h"
#include "framework/dpi.h"

namespace {

constexpr int kPercent = 100;

SIZE BitmapSize(HGDIOBJ bitmap) {
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

UniqueGdiObject LoadBitmapResource(int id) {
    // A section keeps the resource's own pixels for the smooth scaling.
    return UniqueGdiObject(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP,
                                      0, 0, LR_CREATEDIBSECTION));
}

// The bitmap resized with the halftone stretch, which averages the pixels it
// drops and blends the ones it adds.
UniqueGdiObject SmoothlyResized(HGDIOBJ source, SIZE from, SIZE to) {
    WindowDc screen(nullptr);
    UniqueGdiObject target(CreateCompatibleBitmap(screen.Get(), to.cx, to.cy));
    UniqueMemoryDc sourceDc(CreateCompatibleDC(screen.Get()));
    UniqueMemoryDc targetDc(CreateCompatibleDC(screen.Get()));
    if (!target || !sourceDc || !targetDc) return {};
    const HGDIOBJ oldSource = SelectObject(sourceDc.get(), source);
    const HGDIOBJ oldTarget = SelectObject(targetDc.get(), target.get());
    SetStretchBltMode(targetDc.get(), HALFTONE);
    SetBrushOrgEx(targetDc.get(), 0, 0, nullptr);
    StretchBlt(targetDc.get(), 0, 0, to.cx, to.cy, sourceDc.get(), 0, 0, from.cx, from.cy, SRCCOPY);
    SelectObject(sourceDc.get(), oldSource);
    SelectObject(targetDc.get(), oldTarget);
    return target;
}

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

UniqueGdiObject LoadBitmapForDpi(int bitmapId, int dpi) {
    // The versions from the one the scale asks for up, then the smaller ones
    // down from it: the first that exists is drawn from.
    const int wanted = BitmapScaleForDpi(dpi);
    constexpr int kScales = sizeof kBitmapScales / sizeof kBitmapScales[0];
    int first = 0;
    while (kBitmapScales[first] != wanted) ++first;
    UniqueGdiObject source;
    int scale = wanted;
    for (int i = first; !source && i < kScales; ++i) {
        scale = kBitmapScales[i];
        source = LoadBitmapResource(bitmapId + i * kScaledBitmapIdStep);
    }
    for (int i = first - 1; !source && i >= 0; --i) {
        scale = kBitmapScales[i];
        source = LoadBitmapResource(bitmapId + i * kScaledBitmapIdStep);
    }
    if (!source) return {};
    const SIZE from = BitmapSize(source.get());
    const int sourceDpi = kDefaultDpi * scale / kPercent;
    const SIZE to = {ScaleLength(from.cx, sourceDpi, dpi), ScaleLength(from.cy, sourceDpi, dpi)};
    if (to.cx == from.cx && to.cy == from.cy) return source;
    return SmoothlyResized(source.get(), from, to);
}

void DrawBitmapFilling(HDC dc, HBITMAP bitmap, int width, int height) {
    if (!dc || !bitmap) return;
    const SIZE size = BitmapSize(bitmap);
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source || size.cx <= 0 || size.cy <= 0) return;
    const HGDIOBJ previous = SelectObject(source.get(), bitmap);
    // What of the picture lies inside the area.
    const int shownWidth = std::min<int>(width, size.cx);
    const int shownHeight = std::min<int>(height, size.cy);
    BitBlt(dc, 0, 0, shownWidth, shownHeight, source.get(), 0, 0, SRCCOPY);
    // Stretching one column or row repeats it exactly, whatever the mode.
    SetStretchBltMode(dc, COLORONCOLOR);
    if (width > size.cx)
        StretchBlt(dc, size.cx, 0, width - size.cx, shownHeight, source.get(), size.cx - 1, 0, 1,
                   shownHeight, SRCCOPY);
    if (height > size.cy)
        StretchBlt(dc, 0, size.cy, width, height - size.cy, dc, 0, size.cy - 1, width, 1, SRCCOPY);
    SelectObject(source.get(), previous);
}

void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight) {
    FillSolid(dc, x, y, width - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, height - 1, topLeft);
    FillSolid(dc, x + width - 1, y, 1, height, bottomRight);
    FillSolid(dc, x, y + height - 1, width, 1, bottomRight);
}
