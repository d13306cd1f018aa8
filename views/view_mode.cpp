/*
 * Maps ListViewMode to list-view style bits and back, keeping the mode only in the window's style.
 */
#include "views/view_mode.h"

#include <commctrl.h>

namespace {
DWORD StyleOf(ListViewMode mode) {
    switch (mode) {
        case ListViewMode::kIcons: return LVS_ICON;
        case ListViewMode::kDetails: return LVS_REPORT;
        // Any mode besides the two named gets the list style.
        default: return LVS_LIST;
    }
}
}  // namespace

// Only the view bits of the style change; items and image lists stay.
void SetViewMode(HWND list, ListViewMode mode) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
    SetWindowLongA(list, GWL_STYLE, static_cast<LONG>((style & ~LVS_TYPEMASK) | StyleOf(mode)));
}

ListViewMode ViewModeOf(HWND list) {
    // Masked styles other than icon and report, small icon included, read back as kList.
    switch (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) {
        case LVS_ICON: return ListViewMode::kIcons;
        case LVS_REPORT: return ListViewMode::kDetails;
        default: return ListViewMode::kList;
    }
}
