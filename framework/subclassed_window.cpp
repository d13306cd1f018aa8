/*
 * Replaces a window's procedure with the static Procedure, which finds the object through a window
 * property. Each message goes first to the derived ProcessMessage, and otherwise through
 * CallPrevious to the procedure that was replaced. Detach puts that procedure back.
 */
#include "framework/subclassed_window.h"

namespace {
constexpr char kObjectProperty[] = "Uninstaller.SubclassedWindow";
}

SubclassedWindow::~SubclassedWindow() { Detach(); }

bool SubclassedWindow::Attach(HWND window) {
    Detach();
    if (!IsWindow(window)) return false;
    window_ = window;
    // The property is set before the procedure is swapped, so Procedure finds the object from the
    // first message on.
    SetPropA(window, kObjectProperty, this);
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    if (!previous_) {
        RemovePropA(window, kObjectProperty);
        return false;
    }
    return true;
}

void SubclassedWindow::Detach() {
    if (!window_ || !previous_) return;
    if (IsWindow(window_)) {
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropA(window_, kObjectProperty);
    }
    previous_ = nullptr;
}

LRESULT SubclassedWindow::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(previous_, window_, message, wParam, lParam);
}

LRESULT CALLBACK SubclassedWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = static_cast<SubclassedWindow*>(GetPropA(window, kObjectProperty));
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // previous_ is saved because Detach clears it, and window_ is cleared so that Handle gives
        // null once the window has gone and the final message is forwarded.
        const WNDPROC previous = self->previous_;
        self->Detach();
        self->window_ = nullptr;
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (self->ProcessMessage(message, wParam, lParam, result)) return result;
    return self->CallPrevious(message, wParam, lParam);
}
