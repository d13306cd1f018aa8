/*
 * Connects a Dialog object to its window. Procedure stores the object in DWLP_USER at
 * WM_INITDIALOG, forwards later messages to ProcessMessage and converts the result to the
 * dialog-procedure convention. The UI task queue opens at init and closes at WM_NCDESTROY or in
 * the destructor, whichever comes first. A modeless dialog given a loop also registers a keyboard
 * filter, which StopFiltering removes.
 */
#include "framework/dialog.h"

#include "framework/ui_task.h"

namespace {

// Messages whose result a dialog procedure returns itself instead of through
// DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CHARTOITEM:
        case WM_COMPAREITEM:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_QUERYDRAGICON:
        case WM_VKEYTOITEM: return true;
        default: return false;
    }
}

}  // namespace

HINSTANCE ResourceInstance() { return GetModuleHandleA(nullptr); }

Dialog::~Dialog() {
    // Removed first, so the loop no longer calls a filter that refers to this object once it is
    // gone.
    StopFiltering();
    if (window_ && IsWindow(window_)) {
        // The window's final message no longer reaches this object.
        CloseUiTaskQueue(window_);
        SetWindowLongPtrA(window_, DWLP_USER, 0);
        DestroyWindow(window_);
    }
}

INT_PTR Dialog::RunModal(int templateId, HWND owner) {
    return DialogBoxParamA(ResourceInstance(), MAKEINTRESOURCEA(templateId), owner, &Procedure,
                           reinterpret_cast<LPARAM>(this));
}

HWND Dialog::CreateModeless(int templateId, HWND parent, MessageLoop* loop) {
    HWND window = CreateDialogParamA(ResourceInstance(), MAKEINTRESOURCEA(templateId), parent,
                                     &Procedure, reinterpret_cast<LPARAM>(this));
    if (window && loop) {
        loop->AddFilter(&keyboardFilter_);
        filteringLoop_ = loop;
    }
    return window;
}

void Dialog::StopFiltering() {
    if (filteringLoop_) filteringLoop_->RemoveFilter(&keyboardFilter_);
    filteringLoop_ = nullptr;
}

bool Dialog::KeyboardFilter::PreTranslateMessage(MSG& message) {
    return dialog_.window_ && IsDialogMessageA(dialog_.window_, &message);
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find DWLP_USER still zero and
    // return FALSE, so they get the default handling.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        reinterpret_cast<Dialog*>(lParam)->window_ = window;
        // Before the dialog's own initialisation, which may start its workers.
        OpenUiTaskQueue(window);
    }
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!self) return FALSE;
    // WM_NCDESTROY is the window's last message; afterwards window_ is null, so the destructor
    // does not destroy the window a second time.
    if (message == WM_NCDESTROY) {
        CloseUiTaskQueue(window);
        SetWindowLongPtrA(window, DWLP_USER, 0);
        self->window_ = nullptr;
        self->StopFiltering();
        return FALSE;
    }
    LRESULT result = 0;
    if (!self->ProcessMessage(message, wParam, lParam, result)) return FALSE;
    // A WM_CTLCOLORSTATIC brush, for instance, is returned as the procedure's value, while a
    // WM_NOTIFY result goes into DWLP_MSGRESULT with TRUE.
    if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}
