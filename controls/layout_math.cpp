#include "controls/layout_math.h"

LayoutRect ResizeControlRect(const LayoutRect& recorded, const LayoutRect& current,
                             std::uint32_t flags, int dx, int dy) {
    LayoutRect result = current;
    if (flags & (kSizeX | kMoveX)) result.right = recorded.right + dx;
    if (flags & kMoveX) result.left = recorded.left + dx;
    if (flags & (kSizeY | kMoveY)) result.bottom = recorded.bottom + dy;
    if (flags & kMoveY) result.top = recorded.top + dy;
    return result;
}
