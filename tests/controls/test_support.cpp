/*
 * Builds dialogs from the executable's templates and reads back pixels, so tests can compare what
 * controls draw. TemplateDialog owns a dialog whose procedure returns FALSE for every message,
 * which leaves the drawing to the dialog manager. Show and PaintPending flush pending paints
 * before any capture. Pixels copies a rectangle of a DC into a 32-bit top-down DIB and turns each
 * BGR pixel into a COLORREF. Captures of windows, memory surfaces and decoded bitmap resources
 * therefore compare directly with operator==. SaveWindowPng writes a window to a file through GDI+
 * so it can be looked at.
 */
#include "tests/controls/test_support.h"

#include <gdiplus.h>

#include <algorithm>

#include "tests/support/top_down_bitmap.h"

namespace {

// Returning FALSE for every message hands each one to the dialog manager's default handling.
INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// p points at one pixel stored as blue, green, red; RGB reorders it, so the bytes 10, 20, 30 give
// RGB(30, 20, 10).
COLORREF FromBgr(const unsigned char* p) { return RGB(p[2], p[1], p[0]); }

}  // namespace

// window_ is null when the template cannot be made into a dialog; the destructor checks for that.
TemplateDialog::TemplateDialog(int templateId, HWND parent)
    : window_(CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parent,
                                 &IgnoreEverything, 0)) {}

TemplateDialog::~TemplateDialog() {
    if (window_) DestroyWindow(window_);
}

void TemplateDialog::Show() const {
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    PaintPending(window_);
}

// Putting width and height into the right and bottom fields makes MapDialogRect scale them as
// sizes; adding them to the mapped left and top then rebuilds the edges.
RECT TemplateDialog::DialogUnits(int x, int y, int width, int height) const {
    // The dialog manager converts position and size separately, each rounded.
    RECT units = {x, y, width, height};
    MapDialogRect(window_, &units);
    return {units.left, units.top, units.left + units.right, units.top + units.bottom};
}

// GW_CHILD gives the first child and GW_HWNDNEXT each following sibling, until GetWindow returns
// null.
std::vector<HWND> TemplateDialog::Children() const {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// With a count of two, MapWindowPoints treats the RECT as its top-left and bottom-right corners
// and moves both from screen coordinates into the reference's client coordinates.
RECT RectIn(HWND window, HWND reference) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// RDW_UPDATENOW with RDW_ALLCHILDREN paints every window in the tree that has an update region
// before returning. The loop then drains this thread's queue, and GdiFlush sends batched GDI calls
// before anyone reads pixels.
void PaintPending(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    GdiFlush();
}

Pixels Pixels::OfWindow(HWND window, const RECT& area) {
    WindowDc dc(window, false);
    return OfSurface(dc.Get(), area);
}

// The client rectangle starts at 0,0, so this captures the whole client area.
Pixels Pixels::OfClient(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return OfWindow(window, client);
}

// Returns an empty Pixels (0 by 0) for a null DC, an empty or inverted area, or a failed GDI
// allocation. The DIB is top-down with 4 bytes per pixel, so rows need no padding and index
// y*width+x matches At(x, y).
Pixels Pixels::OfSurface(HDC dc, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (!dc || width <= 0 || height <= 0) return {};
    const BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    UniqueGdiObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc copy(CreateCompatibleDC(dc));
    if (!bitmap || !copy) return {};
    HGDIOBJ previous = SelectObject(copy.get(), bitmap.get());
    BitBlt(copy.get(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
    // BitBlt may be batched; the flush makes sure the bits are written before they are read.
    GdiFlush();
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    const auto* source = static_cast<const unsigned char*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = FromBgr(source + 4 * i);
    // The bitmap is selected out before bitmap and copy go out of scope, so it is not deleted
    // while still selected.
    SelectObject(copy.get(), previous);
    return Pixels(width, height, std::move(pixels));
}

int Pixels::Count(COLORREF colour) const {
    int count = 0;
    for (COLORREF pixel : pixels_) count += pixel == colour;
    return count;
}

RECT Pixels::InkBounds(COLORREF background) const {
    // Starts inverted, so the first ink pixel sets all four edges. Right and bottom are exclusive:
    // one ink pixel at (2, 5) gives {2, 5, 3, 6}.
    RECT bounds = {width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != background) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    // Any ink pixel makes right at least 1, so a right of 0 means none was found; the all-zero
    // RECT replaces {width, height, 0, 0}.
    if (bounds.right == 0) return {};
    return bounds;
}

MemorySurface::MemorySurface(int width, int height, COLORREF fill)
    : width_(width), height_(height) {
    const BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    dc_.reset(CreateCompatibleDC(nullptr));
    // previous_ keeps the DC's original bitmap so that the destructor can select it back.
    previous_ = SelectObject(dc_.get(), bitmap_.get());
    UniqueGdiObject brush(CreateSolidBrush(fill));
    const RECT all = {0, 0, width, height};
    FillRect(dc_.get(), &all, static_cast<HBRUSH>(brush.get()));
}

MemorySurface::~MemorySurface() {
    // The bitmap must leave the surface before either is deleted.
    SelectObject(dc_.get(), previous_);
}

// The resource's bits begin with a BITMAPINFOHEADER and no file header; the pixel rows start
// biSize bytes in, since no palette is accepted.
Pixels BitmapResourcePixels(int bitmapId) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(bitmapId), RT_BITMAP);
    if (!resource) return {};
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, resource)));
    // Only what the program's images are: bottom-up 24-bit, no palette.
    if (!header || header->biBitCount != 24 || header->biCompression != BI_RGB ||
        header->biHeight <= 0)
        return {};
    const int width = header->biWidth;
    const int height = header->biHeight;
    // 24-bit rows are padded to 4 bytes: a width of 5 needs 15 bytes, which rounds up to 16.
    const int stride = (width * 3 + 3) & ~3;
    const auto* rows = reinterpret_cast<const unsigned char*>(header) + header->biSize;
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = FromBgr(rows + (height - 1 - y) * stride + 3 * x);
    return Pixels(width, height, std::move(pixels));
}

bool SaveWindowPng(HWND window, const std::string& path) {
    RECT frame = {};
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    WindowDc dc(window, true);
    // The bitmap matches the window DC's format, and it is selected out again before GDI+ wraps
    // it.
    UniqueGdiObject bitmap(CreateCompatibleBitmap(dc.Get(), width, height));
    UniqueMemoryDc copy(CreateCompatibleDC(dc.Get()));
    if (!bitmap || !copy) return false;
    HGDIOBJ previous = SelectObject(copy.get(), bitmap.get());
    BitBlt(copy.get(), 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
    SelectObject(copy.get(), previous);

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ is started and shut down within each call; the inner block destroys the Bitmap before
    // GdiplusShutdown.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool saved = false;
    {
        // GDI+'s PNG encoder.
        const CLSID png = {
            0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        Gdiplus::Bitmap image(static_cast<HBITMAP>(bitmap.get()), nullptr);
        // Each char is widened by its value, one wide character per byte.
        std::wstring widePath(path.begin(), path.end());
        saved = image.Save(widePath.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
    return saved;
}
