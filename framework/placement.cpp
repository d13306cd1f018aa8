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
    left = Clamp(left, window.Width(), workArea.left, workArea.right);
    top = Clamp(top, window.Height(), workArea.top, workArea.bottom);
    return {left, top, left + window.Width(), top + window.Height()};
}
