#pragma once
// Anchoring rules of the dialog layout, free of the platform: which edges of a
// control follow a change of the dialog's client size, and what changes with
// the screen's scale.

#include <cstdint>

// The right edge follows the width.
constexpr std::uint32_t kSizeX = 0x1;
// The bottom edge follows the height.
constexpr std::uint32_t kSizeY = 0x2;
// Both horizontal edges follow the width.
constexpr std::uint32_t kMoveX = 0x4;
// Both vertical edges follow the height.
constexpr std::uint32_t kMoveY = 0x8;

// One control of a dialog's resize map; a map ends with kResizeMapEnd.
struct ResizeMapEntry {
    int controlId;
    std::uint32_t flags;
};
constexpr ResizeMapEntry kResizeMapEnd = {-1, 0};

// A rectangle in the dialog's client coordinates, right and bottom excluded.
struct LayoutRect {
    int left, top, right, bottom;
};

constexpr bool operator==(const LayoutRect& a, const LayoutRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The control's new rectangle for a client-size change of (dx, dy) from the
// recorded layout. Anchored edges are recomputed from `recorded`; the others
// keep their values from `current`, so whatever else moved them is respected.
LayoutRect ResizeControlRect(const LayoutRect& recorded, const LayoutRect& current,
                             std::uint32_t flags, int dx, int dy);

// `value` at scale `from` made scale `to`'s size (scales in dots per inch),
// rounded to the nearest pixel, halves away from zero.
int ScaleLength(int value, int from, int to);
// Every edge scaled so, about the dialog's origin.
LayoutRect ScaleLayoutRect(const LayoutRect& rect, int from, int to);

// The sizes, in percent of the size at 96 DPI, that each picture of the
// program is drawn in.
constexpr int kBitmapScales[] = {100, 150, 200};
// The picture to draw at `dpi` from: the smallest at least as large as the
// scale asks for (drawn smaller where it is larger), or the largest.
int BitmapScaleForDpi(int dpi);
