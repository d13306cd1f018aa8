/*
 * Centres a window's box over another box or keeps a box within an area, both by way of Clamp on
 * each axis, after first centring (CenteredBox) or shrinking the size (KeptInside).
 */
#include "framework/placement.h"

#include <algorithm>

namespace {
int Clamp(int start, int size, int areaStart, int areaEnd) {
    // The far edge first, so that the near edge wins when the box is too big.
    start = std::min(start, areaEnd - size);
    return std::max(start, areaStart);
}
}  // namespace

Box CenteredBox(const Box& window, const Box& over, const Box& workArea) {
    int left = over.left + (over.Width() - window.Width()) / 2;
    int top = over.top + (over.Height() - window.Height()) / 2;
    // Example: a 300-wide window over a 100-wide owner at 0 gives left -100; with a work area from
    // 0 to 1920, Clamp takes min(-100, 1620) = -100, then max(-100, 0) = 0.
    left = Clamp(left, window.Width(), workArea.left, workArea.right);
    top = Clamp(top, window.Height(), workArea.top, workArea.bottom);
    return {left, top, left + window.Width(), top + window.Height()};
}

Box KeptInside(const Box& window, const Box& area) {
    const int width = std::min(window.Width(), area.Width());
    const int height = std::min(window.Height(), area.Height());
    const int left = Clamp(window.left, width, area.left, area.right);
    const int top = Clamp(window.top, height, area.top, area.bottom);
    return {left, top, left + width, top + height};
}
