#pragma once
// A dialog made from a template of the executable, modal or modeless, whose
// messages go to the object's ProcessMessage.

#include <windows.h>

class Dialog {
public:
    Dialog() = default;
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs a modal dialog; returns the value given to EndDialog, or -1.
    INT_PTR RunModal(int templateId, HWND owner);
    // Creates a modeless dialog; null when the template cannot be made.
    HWND CreateModeless(int templateId, HWND parent);
    HWND Handle() const { return window_; }

protected:
    // Returns true when the message was handled and `result` set. For
    // WM_INITDIALOG the result says whether the dialog manager sets the focus.
    virtual bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // Called after the window received WM_NCDESTROY.
    virtual void OnFinalMessage() {}

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

// The module whose resources the program's windows use.
HINSTANCE ResourceInstance();
