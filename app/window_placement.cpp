/*
 * Saves and restores the main window's normal place, size and maximised state. CurrentPlacement
 * reads the normal rectangle and turns it into screen coordinates by adding the primary monitor's
 * work-area offset. RestorePlacement widens the saved box to the minimum size and fits it to the
 * nearest monitor's work area. It then turns the box back into work-area coordinates, applies it
 * while the window stays hidden, and returns the show command to use.
 */
#include "app/window_placement.h"

#include <algorithm>

#include "framework/placement.h"

namespace {

Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The offset of a monitor's work area from its corner: window placements are
// given in the coordinates of the work area of the primary monitor.
POINT WorkspaceOffset() {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    const POINT origin = {0, 0};
    GetMonitorInfoA(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return {monitor.rcWork.left - monitor.rcMonitor.left,
            monitor.rcWork.top - monitor.rcMonitor.top};
}

}  // namespace

SavedWindow CurrentPlacement(HWND window) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    const POINT offset = WorkspaceOffset();
    const RECT& normal = placement.rcNormalPosition;
    SavedWindow saved;
    // Work-area to screen coordinates: with a 40-pixel taskbar at the top, a saved top of 0
    // becomes 40.
    saved.left = normal.left + offset.x;
    saved.top = normal.top + offset.y;
    saved.width = normal.right - normal.left;
    saved.height = normal.bottom - normal.top;
    // A minimised window that will restore to maximised is saved as maximised.
    saved.maximized =
        placement.showCmd == SW_SHOWMAXIMIZED ||
        (placement.showCmd == SW_SHOWMINIMIZED && (placement.flags & WPF_RESTORETOMAXIMIZED));
    return saved;
}

int RestorePlacement(HWND window, const SavedWindow& saved, SIZE minimum, int showCommand) {
    // A saved width of 300 with a minimum of 500 gives a box 500 wide.
    const Box wanted = {saved.left, saved.top, saved.left + std::max<int>(saved.width, minimum.cx),
                        saved.top + std::max<int>(saved.height, minimum.cy)};
    const RECT wantedRect = {wanted.left, wanted.top, wanted.right, wanted.bottom};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromRect(&wantedRect, MONITOR_DEFAULTTONEAREST), &monitor);
    // The box is fitted to the work area of the monitor nearest to it.
    const Box kept = KeptInside(wanted, ToBox(monitor.rcWork));

    const POINT offset = WorkspaceOffset();
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    // Subtracting the offset turns screen coordinates back into the work-area coordinates that
    // SetWindowPlacement takes.
    placement.rcNormalPosition = {kept.left - offset.x, kept.top - offset.y, kept.right - offset.x,
                                  kept.bottom - offset.y};
    // Hidden still: shown by the caller with the command returned.
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(window, &placement);
    const bool normalShow =
        showCommand == SW_SHOWNORMAL || showCommand == SW_SHOWDEFAULT || showCommand == SW_SHOW;
    // Only a plain show command becomes maximised, so a start asked to be minimised stays
    // minimised.
    return saved.maximized && normalShow ? SW_SHOWMAXIMIZED : showCommand;
}
