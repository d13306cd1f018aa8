#include "controls/dialog_layout.h"

namespace {

// The control's window rectangle in its dialog's client coordinates; false
// when the control does not exist.
bool ControlRect(HWND dialog, HWND control, LayoutRect& rect) {
    RECT window = {};
    if (!control || !GetWindowRect(control, &window)) return false;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&window), 2);
    rect = {window.left, window.top, window.right, window.bottom};
    return true;
}

}  // namespace

void DialogLayout::Record(HWND dialog, const ResizeMapEntry* map, bool trackMinimumSize) {
    dialog_ = dialog;
    controls_.clear();
    hasMinimumSize_ = false;
    RECT client = {};
    GetClientRect(dialog, &client);
    clientWidth_ = client.right;
    clientHeight_ = client.bottom;
    RECT window = {};
    if (trackMinimumSize && GetWindowRect(dialog, &window)) {
        hasMinimumSize_ = true;
        minimumSize_ = {window.right - window.left, window.bottom - window.top};
    }
    for (const ResizeMapEntry* entry = map; entry && entry->controlId != kResizeMapEnd.controlId;
         ++entry) {
        LayoutRect rect = {};
        if (ControlRect(dialog, GetDlgItem(dialog, entry->controlId), rect))
            controls_.push_back({entry->controlId, entry->flags, rect});
    }
}

void DialogLayout::Apply(int clientWidth, int clientHeight) const {
    if (!dialog_ || !IsWindow(dialog_)) return;
    const int dx = clientWidth - clientWidth_;
    const int dy = clientHeight - clientHeight_;
    // One repaint at the end instead of one per moved control.
    SendMessageA(dialog_, WM_SETREDRAW, FALSE, 0);
    for (const Control& control : controls_) {
        HWND window = GetDlgItem(dialog_, control.id);
        LayoutRect current = {};
        if (!ControlRect(dialog_, window, current)) continue;
        const LayoutRect moved = ResizeControlRect(control.rect, current, control.flags, dx, dy);
        SetWindowPos(window, nullptr, moved.left, moved.top, moved.right - moved.left,
                     moved.bottom - moved.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageA(dialog_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(dialog_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void DialogLayout::LimitTracking(MINMAXINFO& info) const {
    if (hasMinimumSize_) info.ptMinTrackSize = minimumSize_;
}
