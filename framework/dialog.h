#pragma once
// A dialog made from a template of the executable, modal or modeless, whose
// messages go to the object's ProcessMessage.

#include <windows.h>

#include "framework/message_loop.h"

class Dialog {
public:
    Dialog() = default;
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs a modal dialog; returns the value given to EndDialog, or -1.
    INT_PTR RunModal(int templateId, HWND owner);
    // Creates a modeless dialog; null when the template cannot be made. With
    // a loop, the loop hands the thread's messages to the dialog first, as
    // the dialog manager does for a modal one, so that Tab, the arrow keys
    // and Esc work as in any dialog, for as long as the window lives.
    HWND CreateModeless(int templateId, HWND parent, MessageLoop* loop = nullptr);
    HWND Handle() const { return window_; }

protected:
    // Returns true when the message was handled and `result` set. For
    // WM_INITDIALOG the result says whether the dialog manager sets the focus.
    virtual bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

private:
    // Passes the thread's messages to the dialog's keyboard handling.
    class KeyboardFilter final : public MessageFilter {
    public:
        explicit KeyboardFilter(const Dialog& dialog) : dialog_(dialog) {}
        bool PreTranslateMessage(MSG& message) override;

    private:
        const Dialog& dialog_;
    };

    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void StopFiltering();

    HWND window_ = nullptr;
    KeyboardFilter keyboardFilter_{*this};
    MessageLoop* filteringLoop_ = nullptr;
};

// The module whose resources the program's windows use.
HINSTANCE ResourceInstance();
