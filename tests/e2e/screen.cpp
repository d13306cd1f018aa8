/*
 * Moves pixels between the screen, GDI bitmaps and PixelBlocks, and writes PNG screenshots. Each
 * path goes through a Canvas, a top-down 32-bit DIB section selected into a memory DC. The screen
 * or a bitmap is blitted onto it, or text is drawn on it, and its memory is read back as
 * 0x00RRGGBB pixels. ScreenDc borrows the screen's DC for one call, and GdiplusSession brackets
 * the GDI+ startup that saving a PNG needs. A failure gives an empty block or false.
 */
#include "tests/e2e/screen.h"

#include <gdiplus.h>

#include <algorithm>

#include "framework/unique_handle.h"
#include "tests/support/top_down_bitmap.h"

namespace {

// {557CF406-1A04-11D3-9A73-0000F81EF32E}: the PNG encoder of GDI+.
constexpr CLSID kPngEncoder = {
    0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// The screen's device context, released with the owner.
class ScreenDc {
public:
    // GetDC(nullptr) returns the DC of the whole screen, released with the same null window.
    ScreenDc() : context_(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, context_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC Get() const { return context_; }

private:
    HDC context_;
};

// A top-down 32-bit bitmap selected into a memory context.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        ScreenDc screen;
        // The screen DC is needed only while the canvas is built, so that the memory DC and the
        // DIB match it.
        context_.reset(CreateCompatibleDC(screen.Get()));
        const BITMAPINFO info = TopDown32(width, height);
        bitmap_.reset(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
        // previous_ is set only when the DC and the DIB both exist and the selection succeeds,
        // which is what Valid tests.
        if (context_ && bitmap_) previous_ = SelectObject(context_.get(), bitmap_.get());
    }
    ~Canvas() {
        // This runs before the members are destroyed, so the DIB is no longer selected when
        // bitmap_ deletes it.
        if (previous_) SelectObject(context_.get(), previous_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Valid() const { return previous_ != nullptr; }
    // Copies a block of the canvas's size onto it.
    void Fill(const PixelBlock& block) {
        // A block of another size is ignored, and the canvas keeps what it had.
        if (!Valid() || block.width != width_ || block.height != height_) return;
        // Pending GDI drawing must finish before the DIB's memory is touched directly.
        GdiFlush();
        std::copy(block.pixels.begin(), block.pixels.end(), static_cast<uint32_t*>(bits_));
    }
    HDC Context() const { return context_.get(); }
    HBITMAP Bitmap() const { return static_cast<HBITMAP>(bitmap_.get()); }
    PixelBlock Pixels() const {
        PixelBlock block{width_, height_, {}};
        // A failed canvas returns a block with no size at all, not one with a size but no pixels.
        if (!Valid()) return {};
        GdiFlush();
        const auto* first = static_cast<const uint32_t*>(bits_);
        block.pixels.assign(first, first + static_cast<size_t>(width_) * height_);
        // The top byte is cleared, so blocks compare by colour alone, in the 0x00RRGGBB form.
        for (auto& pixel : block.pixels) pixel &= 0x00FFFFFF;
        return block;
    }

private:
    int width_;
    int height_;
    UniqueMemoryDc context_;
    UniqueGdiObject bitmap_;
    void* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        // Shutdown runs only when startup succeeded.
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        if (ok_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;
    bool Ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

UniqueGdiObject CreateLookFont(const TextLook& look) {
    ScreenDc screen;
    LOGFONTA description = {};
    // A negative height asks for character height in pixels. For example, 8 points at 96 dpi gives
    // MulDiv(8, 96, 72) = 11, so -11.
    description.lfHeight = -MulDiv(look.points, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
    description.lfWeight = look.weight;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(description.lfFaceName, look.face.c_str(), LF_FACESIZE);
    return UniqueGdiObject(CreateFontIndirectA(&description));
}

}  // namespace

PixelBlock CaptureScreen(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // An empty or inverted rectangle returns an empty block without touching GDI.
    if (width <= 0 || height <= 0) return {};
    Canvas canvas(width, height);
    ScreenDc screen;
    // CAPTUREBLT includes layered windows in the copy.
    if (!canvas.Valid() || !BitBlt(canvas.Context(), 0, 0, width, height, screen.Get(), area.left,
                                   area.top, SRCCOPY | CAPTUREBLT))
        return {};
    return canvas.Pixels();
}

PixelBlock DrawOver(const PixelBlock& block, const std::function<void(HDC)>& draw) {
    Canvas canvas(block.width, block.height);
    if (!canvas.Valid()) return {};
    canvas.Fill(block);
    // `draw` paints in canvas coordinates, with 0,0 at the block's top-left pixel.
    draw(canvas.Context());
    return canvas.Pixels();
}

PixelBlock BitmapPixels(HBITMAP bitmap) {
    BITMAP description = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof description, &description)) return {};
    Canvas canvas(description.bmWidth, description.bmHeight);
    ScreenDc screen;
    UniqueMemoryDc source(CreateCompatibleDC(screen.Get()));
    if (!canvas.Valid() || !source) return {};
    // The caller's bitmap goes into a DC of its own for the blit and is deselected afterwards. The
    // blit converts its format to 32 bits.
    const HGDIOBJ previous = SelectObject(source.get(), bitmap);
    const bool copied = BitBlt(canvas.Context(), 0, 0, description.bmWidth, description.bmHeight,
                               source.get(), 0, 0, SRCCOPY) != FALSE;
    SelectObject(source.get(), previous);
    return copied ? canvas.Pixels() : PixelBlock{};
}

PixelBlock Crop(const PixelBlock& block, const RECT& area) {
    // The area must be non-empty and lie inside the block; otherwise the result is empty.
    if (area.left < 0 || area.top < 0 || area.right > block.width || area.bottom > block.height ||
        area.right <= area.left || area.bottom <= area.top)
        return {};
    PixelBlock part{area.right - area.left, area.bottom - area.top, {}};
    for (int y = area.top; y < area.bottom; ++y) {
        // For example, width 10 and area 2,1-5,3 take indices 12..14 and 22..24, a 3x2 block.
        const auto row = block.pixels.begin() + static_cast<size_t>(y) * block.width;
        part.pixels.insert(part.pixels.end(), row + area.left, row + area.right);
    }
    return part;
}

bool SaveScreenshot(const std::string& path) {
    // This is the primary screen, from 0,0.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    Canvas canvas(width, height);
    ScreenDc screen;
    if (!canvas.Valid() ||
        !BitBlt(canvas.Context(), 0, 0, width, height, screen.Get(), 0, 0, SRCCOPY | CAPTUREBLT))
        return false;
    GdiplusSession session;
    if (!session.Ok()) return false;
    Gdiplus::GpBitmap* image = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(canvas.Bitmap(), nullptr, &image) !=
        Gdiplus::Ok)
        return false;
    std::wstring widePath(path.size() + 1, L'\0');
    // Each ANSI byte gives at most one UTF-16 unit, so path.size() + 1 is enough. The returned
    // count includes the terminator, hence the -1.
    widePath.resize(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(),
                                        static_cast<int>(widePath.size())) -
                    1);
    const bool saved = Gdiplus::DllExports::GdipSaveImageToFile(
                           image, widePath.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
    // The image is disposed whether or not the save succeeded, while the GDI+ session still lives.
    Gdiplus::DllExports::GdipDisposeImage(image);
    return saved;
}

PixelBlock RenderText(const std::string& text, int width, int height, const TextLook& look) {
    Canvas canvas(width, height);
    if (!canvas.Valid()) return {};
    const HDC context = canvas.Context();
    RECT area = {0, 0, width, height};
    UniqueGdiObject background(CreateSolidBrush(look.background));
    // The background is filled first, because the transparent text below paints only its glyphs.
    FillRect(context, &area, static_cast<HBRUSH>(background.get()));
    UniqueGdiObject font = CreateLookFont(look);
    const HGDIOBJ previous = SelectObject(context, font.get());
    // TRANSPARENT keeps DrawText from painting a background box behind each line.
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, look.colour);
    DrawTextA(context, text.c_str(), static_cast<int>(text.size()), &area, look.format);
    // The font is deselected before `font` deletes it at the end of the scope.
    SelectObject(context, previous);
    return canvas.Pixels();
}
