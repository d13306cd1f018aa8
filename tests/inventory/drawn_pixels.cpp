/*
 * Fills a size-by-size top-down 32-bit section with the background, lets the callback draw, then
 * copies its size*size pixels; IconPixels draws an icon over white that way.
 */
#include "tests/inventory/drawn_pixels.h"

#include "tests/support/top_down_bitmap.h"

std::vector<DWORD> DrawnPixels(int size, COLORREF background,
                               const std::function<void(HDC)>& draw) {
    const BITMAPINFO info = TopDown32(size, size);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all = {0, 0, size, size};
    FillRect(dc, &all, brush);
    draw(dc);
    // Batched drawing must reach the bits before they are copied.
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + size * size);
    // A bitmap still selected into a context cannot be deleted.
    SelectObject(dc, previous);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

std::vector<DWORD> IconPixels(HICON icon, int size) {
    return DrawnPixels(size, RGB(255, 255, 255), [&](HDC dc) {
        DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    });
}
