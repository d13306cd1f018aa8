#pragma once
// What is on the screen: pixel blocks copied from it, PNG screenshots of it,
// and text rendered the way a label would paint it, for comparison.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Pixels as 0x00RRGGBB, rows from the top.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const PixelBlock& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// A copy of a rectangle of the screen, in screen coordinates.
PixelBlock CaptureScreen(const RECT& area);

// The block with what `draw` paints on a drawing surface that holds it.
PixelBlock DrawOver(const PixelBlock& block, const std::function<void(HDC)>& draw);
// A bitmap's pixels; empty when it cannot be read.
PixelBlock BitmapPixels(HBITMAP bitmap);
// The part of a block within `area`, given in the block's coordinates.
PixelBlock Crop(const PixelBlock& block, const RECT& area);

// Writes the whole screen to a PNG file; true on success.
bool SaveScreenshot(const std::string& path);

// How a label paints its text: font face, size and weight, colour, the
// background it stands on, and DrawText's format.
struct TextLook {
    std::string face;
    int points = 8;
    LONG weight = FW_NORMAL;
    COLORREF colour = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    UINT format = DT_LEFT;
};

// The text painted into a block of the given size filled with the background.
PixelBlock RenderText(const std::string& text, int width, int height, const TextLook& look);
