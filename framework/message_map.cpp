/*
 * Reflects notifications from a parent back to the child that raised them. It records on the
 * thread which reflection is under way, so that the child can use IsReflecting to check that a
 * reflected parameter came from this program. NotifyingChild finds the child for each kind of
 * message, and ReflectNotification sends it the message offset by kReflectedMessageBase.
 */
#include "framework/message_map.h"

namespace {

// The reflection the thread is in, if any; reflections may nest.
struct Reflection {
    UINT message = 0;
    LPARAM lParam = 0;
};
thread_local Reflection currentReflection;

// The child that raised a notification, or null when the message is none.
HWND NotifyingChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return lParam ? reinterpret_cast<HWND>(lParam)
                          : nullptr;  // menus and accelerators have none
        // A WM_NOTIFY lParam is an NMHDR pointer, and its sender field names the child.
        case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_PARENTNOTIFY:
            switch (LOWORD(wParam)) {
                case WM_CREATE:
                case WM_DESTROY: return reinterpret_cast<HWND>(lParam);
                default: return GetDlgItem(parent, HIWORD(wParam));
            }
        case WM_DRAWITEM:
            // wParam is the control id; zero means a menu item, which has no child window.
            return wParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        case WM_MEASUREITEM:
            return wParam ? GetDlgItem(parent,
                                       reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID)
                          : nullptr;
        case WM_COMPAREITEM:
            return wParam ? reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        case WM_DELETEITEM:
            return wParam ? reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: return reinterpret_cast<HWND>(lParam);
        default: return nullptr;
    }
}

}  // namespace

bool ReflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND child = NotifyingChild(parent, message, wParam, lParam);
    if (!child || !IsWindow(child)) return false;
    // Saving and restoring the outer reflection lets nested reflections, such as a child whose
    // handler causes another, leave the thread's record as it was.
    const Reflection outer = currentReflection;
    currentReflection = {kReflectedMessageBase + message, lParam};
    // WM_NOTIFY (0x004E), for example, reaches the child as 0x204E with the same wParam and
    // lParam.
    result = SendMessageA(child, kReflectedMessageBase + message, wParam, lParam);
    currentReflection = outer;
    return true;
}

bool IsReflecting(UINT reflectedMessage, LPARAM lParam) {
    return currentReflection.message == reflectedMessage && currentReflection.lParam == lParam;
}
