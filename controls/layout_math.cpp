/*
 * Computes the dialog layout's geometry: where an anchored control's edges go after a client-size
 * change, lengths and rectangles moved between screen scales, and which picture size a scale draws
 * from.
 */
#include "controls/layout_math.h"

LayoutRect ResizeControlRect(const LayoutRect& recorded, const LayoutRect& current,
                             std::uint32_t flags, int dx, int dy) {
    LayoutRect result = current;
    // kMoveX also sets the right edge, so a moved control keeps its width.
    if (flags & (kSizeX | kMoveX)) result.right = recorded.right + dx;
    if (flags & kMoveX) result.left = recorded.left + dx;
    if (flags & (kSizeY | kMoveY)) result.bottom = recorded.bottom + dy;
    if (flags & kMoveY) result.top = recorded.top + dy;
    return result;
}

int ScaleLength(int value, int from, int to) {
    if (from <= 0) return value;
    // Widened so that value times `to` cannot overflow.
    const long long scaled = static_cast<long long>(value) * to;
    const long long half = from / 2;
    // Halves round away from zero: 3 from 2 to 1 gives (3 + 1) / 2 = 2, and -3 gives -2.
    return static_cast<int>(scaled >= 0 ? (scaled + half) / from : (scaled - half) / from);
}

LayoutRect ScaleLayoutRect(const LayoutRect& rect, int from, int to) {
    return {ScaleLength(rect.left, from, to), ScaleLength(rect.top, from, to),
            ScaleLength(rect.right, from, to), ScaleLength(rect.bottom, from, to)};
}

int BitmapScaleForDpi(int dpi) {
    constexpr int kDefaultDpi = 96;
    constexpr int kPercent = 100;
    for (const int scale : kBitmapScales)
        if (static_cast<long long>(scale) * kDefaultDpi >= static_cast<long long>(dpi) * kPercent)
            return scale;
    return kBitmapScales[sizeof kBitmapScales / sizeof kBitmapScales[0] - 1];
}
