/*
 * Centres a window by converting the work area, its own rectangle and the rectangle to centre over
 * into Boxes, letting CenteredBox compute the position and applying it with SetWindowPos.
 */
#include "framework/center_window.h"

#include "framework/placement.h"

namespace {
Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace

void CenterWindow(HWND window) {
    RECT workArea = {}, windowRect = {}, overRect = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    GetWindowRect(window, &windowRect);
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &overRect);
    else
        overRect = workArea;
    const Box placed = CenteredBox(ToBox(windowRect), ToBox(overRect), ToBox(workArea));
    // SWP_NOSIZE makes the zero width and height ignored, so only the top-left corner moves.
    SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
