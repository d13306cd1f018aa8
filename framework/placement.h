#pragma once
// Where a window goes when it is centred: window-free maths.

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The window's box centred over `over` (its owner, or the work area), then
// moved where needed so that it lies inside the work area. A window larger
// than the work area keeps its top-left corner inside.
Box CenteredBox(const Box& window, const Box& over, const Box& workArea);

// The window's box moved, and made smaller where it is larger, so that it
// lies wholly inside the area: where a window saved on a monitor that is gone
// comes back.
Box KeptInside(const Box& window, const Box& area);
