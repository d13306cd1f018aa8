/*
 * Keeps a dialog's controls anchored while it is resized. Record takes the client size, an
 * optional minimum window size and each mapped control's rectangle as a baseline. Apply moves
 * every control by the difference between the new size and that baseline, through
 * ResizeControlRect. Rescale scales the baseline when the screen scale changes, and TakeSize
 * adopts a control's current size into it. Record must run before Apply, LimitTracking or TakeSize
 * have anything to work on.
 */
#include "controls/dialog_layout.h"

#include <utility>

namespace {

// The control's window rectangle in its dialog's client coordinates; false
// when the control does not exist.
bool ControlRect(HWND dialog, HWND control, LayoutRect& rect) {
    RECT window = {};
    if (!control || !GetWindowRect(control, &window)) return false;
    // Converts both corners from screen coordinates to the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&window), 2);
    rect = {window.left, window.top, window.right, window.bottom};
    return true;
}

// A window's rectangle within its parent's client area.
LayoutRect RectInParent(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

bool IsDialog(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<std::pair<HWND, LayoutRect>>*>(windows)->push_back(
        {window, RectInParent(window)});
    return TRUE;
}

}  // namespace

// Clears the previous baseline, so calling Record again replaces it.
void DialogLayout::Record(HWND dialog, const ResizeMapEntry* map, bool trackMinimumSize) {
    dialog_ = dialog;
    controls_.clear();
    hasMinimumSize_ = false;
    RECT client = {};
    GetClientRect(dialog, &client);
    // A client rectangle starts at 0,0, so right and bottom are the width and height.
    clientWidth_ = client.right;
    clientHeight_ = client.bottom;
    RECT window = {};
    if (trackMinimumSize && GetWindowRect(dialog, &window)) {
        hasMinimumSize_ = true;
        // The whole window size at record time becomes the smallest size LimitTracking allows.
        minimumSize_ = {window.right - window.left, window.bottom - window.top};
    }
    // Stops at the end marker or at a null map. Controls the dialog lacks are skipped.
    for (const ResizeMapEntry* entry = map; entry && entry->controlId != kResizeMapEnd.controlId;
         ++entry) {
        LayoutRect rect = {};
        if (ControlRect(dialog, GetDlgItem(dialog, entry->controlId), rect))
            controls_.push_back({entry->controlId, entry->flags, rect});
    }
}

void DialogLayout::Apply(int clientWidth, int clientHeight) const {
    if (!dialog_ || !IsWindow(dialog_)) return;
    // Measured from the recorded size, not from the last Apply. With 400 recorded and 520 now, dx
    // is always 120, so repeated calls do not add up.
    const int dx = clientWidth - clientWidth_;
    const int dy = clientHeight - clientHeight_;
    // One repaint at the end instead of one per moved control.
    SendMessageA(dialog_, WM_SETREDRAW, FALSE, 0);
    for (const Control& control : controls_) {
        HWND window = GetDlgItem(dialog_, control.id);
        LayoutRect current = {};
        // A control that no longer exists is skipped.
        if (!ControlRect(dialog_, window, current)) continue;
        const LayoutRect moved = ResizeControlRect(control.rect, current, control.flags, dx, dy);
        SetWindowPos(window, nullptr, moved.left, moved.top, moved.right - moved.left,
                     moved.bottom - moved.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Redraw is switched back on before the single repaint. RDW_UPDATENOW paints before returning.
    SendMessageA(dialog_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(dialog_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void DialogLayout::LimitTracking(MINMAXINFO& info) const {
    // Without a recorded size, the system's minimum stays as it is.
    if (hasMinimumSize_) info.ptMinTrackSize = minimumSize_;
}

void DialogLayout::Rescale(int from, int to) {
    // Scaled to the new screen scale, so later dx and dy are measured against a baseline of the
    // same scale.
    clientWidth_ = ScaleLength(clientWidth_, from, to);
    clientHeight_ = ScaleLength(clientHeight_, from, to);
    minimumSize_ = {ScaleLength(minimumSize_.x, from, to), ScaleLength(minimumSize_.y, from, to)};
    for (Control& control : controls_) control.rect = ScaleLayoutRect(control.rect, from, to);
}

void DialogLayout::TakeSize(int controlId) {
    for (Control& control : controls_) {
        LayoutRect current = {};
        if (control.id != controlId ||
            !ControlRect(dialog_, GetDlgItem(dialog_, controlId), current))
            continue;
        // Keeps the recorded position and adopts the control's current width and height.
        control.rect.right = control.rect.left + (current.right - current.left);
        control.rect.bottom = control.rect.top + (current.bottom - current.top);
    }
}

void ScaleDialogControls(HWND dialog, int from, int to, HFONT font) {
    // Every place is taken before any window moves: moving a parent moves
    // (and may lay out) its children.
    std::vector<std::pair<HWND, LayoutRect>> windows;
    // Visits every descendant, not only direct children; each rectangle is taken in its own
    // parent's coordinates.
    EnumChildWindows(dialog, CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (const auto& [window, rect] : windows) {
        // A dialog takes over a font it is given and deletes it when it goes;
        // controls only use theirs. Dialogs below this one keep their own.
        if (!IsDialog(window))
            SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const LayoutRect scaled = ScaleLayoutRect(rect, from, to);
        // SWP_NOREDRAW leaves repainting to the caller once everything has moved.
        SetWindowPos(window, nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                     scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}
