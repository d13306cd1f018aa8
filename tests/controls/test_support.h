#pragma once
// Real dialogs from the program's templates and pixel captures of what is on
// the screen, for the tests of the controls under Wine.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/unique_handle.h"

// A dialog made from one of the program's templates, with a procedure that
// handles nothing; destroyed with the object.
class TemplateDialog {
public:
    explicit TemplateDialog(int templateId, HWND parent = nullptr);
    ~TemplateDialog();
    TemplateDialog(const TemplateDialog&) = delete;
    TemplateDialog& operator=(const TemplateDialog&) = delete;

    HWND Handle() const { return window_; }
    HWND Item(int id) const { return GetDlgItem(window_, id); }
    // Shows the dialog without activating it and paints everything pending.
    void Show() const;
    // A rectangle given in dialog units, in pixels of this dialog.
    RECT DialogUnits(int x, int y, int width, int height) const;
    // The children in creation order, which is the template's order.
    std::vector<HWND> Children() const;

private:
    HWND window_ = nullptr;
};

// A window's rectangle in the client coordinates of `reference`.
RECT RectIn(HWND window, HWND reference);
// Processes every pending paint of the window and its children, parents
// first, as the message loop would.
void PaintPending(HWND window);

// The pixels of a rectangle of a drawing surface, as COLORREF values.
class Pixels {
public:
    Pixels() = default;
    Pixels(int width, int height, std::vector<COLORREF> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}
    // What is on the screen in `area` of the window's client area.
    static Pixels OfWindow(HWND window, const RECT& area);
    static Pixels OfClient(HWND window);
    // What a surface holds in `area`.
    static Pixels OfSurface(HDC dc, const RECT& area);

    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const { return pixels_[y * width_ + x]; }
    int Count(COLORREF colour) const;
    // The smallest rectangle holding every pixel that differs from
    // `background`; empty (all zero) when there is none.
    RECT InkBounds(COLORREF background) const;
    bool operator==(const Pixels& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
};

// A 32-bit memory surface of the given size, filled with one colour.
class MemorySurface {
public:
    MemorySurface(int width, int height, COLORREF fill);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC Dc() const { return dc_.get(); }
    Pixels Read() const { return Pixels::OfSurface(dc_.get(), {0, 0, width_, height_}); }

private:
    int width_;
    int height_;
    UniqueGdiObject bitmap_;
    UniqueMemoryDc dc_;  // after the bitmap, so that it goes first
    HGDIOBJ previous_ = nullptr;
};

// A bitmap resource of the executable, decoded from the resource's own bits
// (no GDI involved), top row first.
Pixels BitmapResourcePixels(int bitmapId);

// Writes the window as shown, frame included, to a PNG file; false on failure.
bool SaveWindowPng(HWND window, const std::string& path);
