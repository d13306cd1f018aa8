#include "views/view_mode.h"

#include <commctrl.h>

namespace {
// Only the view bits of the style change; items and image lists stay.
void SetView(HWND list, DWORD view) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
    SetWindowLongA(list, GWL_STYLE, static_cast<LONG>((style & ~LVS_TYPEMASK) | view));
}
}  // namespace

void SetListView(HWND list) { SetView(list, LVS_LIST); }
void SetIconView(HWND list) { SetView(list, LVS_ICON); }
bool IsIconView(HWND list) { return (GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_ICON; }
