#pragma once
// Gives an existing window (typically a dialog control) new behaviour by
// replacing its window procedure. Messages the object does not handle go to
// the procedure it replaced; the old procedure is put back when the window
// receives its final message.

#include <windows.h>

class SubclassedWindow {
public:
    SubclassedWindow() = default;
    virtual ~SubclassedWindow();
    SubclassedWindow(const SubclassedWindow&) = delete;
    SubclassedWindow& operator=(const SubclassedWindow&) = delete;

    // Takes over the window; false when its procedure could not be replaced.
    bool Attach(HWND window);
    HWND Handle() const { return window_; }

protected:
    // Returns true when the message was handled and `result` set.
    virtual bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();

    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;
};
