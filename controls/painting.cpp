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

// The picture `source` holds (of `size`) across a strip `width` pixels wide,
// as DrawBitmapResourceAcross says. Stretching one column repeats it exactly.
void CopyAcross(HDC dc, HDC source, SIZE size, int width, int seamColumn) {
    const int height = size.cy;
    if (width <= size.cx || seamColumn < 0 || seamColumn >= size.cx) {
        BitBlt(dc, 0, 0, size.cx, height, source, 0, 0, SRCCOPY);
        return;
    }
    const int rightPart = size.cx - seamColumn;
    BitBlt(dc, 0, 0, seamColumn, height, source, 0, 0, SRCCOPY);
    StretchBlt(dc, seamColumn, 0, width - size.cx, height, source, seamColumn, 0, 1, height,
               SRCCOPY);
    BitBlt(dc, width - rightPart, 0, rightPart, height, source, seamColumn, 0, SRCCOPY);
}

}  // namespace

bool DrawBitmapResourceAcross(HDC dc, int width, int bitmapId, int seamColumn) {
    const LoadedBitmap bitmap(dc, bitmapId);
    if (!bitmap) return false;
    CopyAcross(dc, bitmap.Dc(), {bitmap.Width(), bitmap.Height()}, width, seamColumn);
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

void DrawBitmapAcross(HDC dc, HBITMAP bitmap, int width, int height, int seamColumn) {
    if (!dc || !bitmap) return;
    const SIZE size = BitmapSize(bitmap);
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source || size.cx <= 0 || size.cy <= 0) return;
    const HGDIOBJ previous = SelectObject(source.get(), bitmap);
    CopyAcross(dc, source.get(), size, width, seamColumn);
    SelectObject(source.get(), previous);
    // A strip taller than the picture: its last row goes on to the bottom.
    const int painted = std::max<int>(width, size.cx);
    if (height > size.cy)
        StretchBlt(dc, 0, size.cy, painted, height - size.cy, dc, 0, size.cy - 1, painted, 1,
                   SRCCOPY);
}

void Draw3DFrame(HDC dc, int x, int y, int width, int height, COLORREF topLeft,
                 COLORREF bottomRight) {
    FillSolid(dc, x, y, width - 1, 1, topLeft);
    FillSolid(dc, x, y, 1, height - 1, topLeft);
    FillSolid(dc, x + width - 1, y, 1, height, bottomRight);
    FillSolid(dc, x, y + height - 1, width, 1, bottomRight);
}
