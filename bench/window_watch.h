#pragma once
// Watches the top-level windows of one process, its own or another, for the
// program's main window and its scan progress dialog. Cheap enough to poll
// every few milliseconds: what a window is gets asked once, so a poll costs
// one window enumeration and a few calls on the windows already known, and
// while the main window is known but hidden, a single call.

#include <windows.h>

#include <map>

// What one look at the process's windows found.
struct WindowSnapshot {
    HWND mainWindow = nullptr;  // the "#32770" window holding the program list
    bool mainVisible = false;
    bool progressOpen = false;  // a "#32770" window holding the scan's progress bar
    int listedItems = -1;       // the program list's item count; -1 when not asked
    // Asked with the count: the first selected item (-1: none) and the
    // details list's rows.
    int selectedItem = -1;
    int detailsRows = 0;
};

class WindowWatch {
public:
    explicit WindowWatch(DWORD processId) : processId_(processId) {}

    // Looks at the windows; the list is counted only when the main window is
    // visible (or `countHidden`) and no progress dialog is open.
    WindowSnapshot Look(bool countHidden = false);

    // The main window is visible, holds `expected` items, and no progress
    // dialog is open.
    bool IsReady(int expected) {
        const WindowSnapshot seen = Look();
        return seen.mainVisible && !seen.progressOpen && seen.listedItems == expected;
    }

private:
    enum class Role { kForeign, kOther, kMain, kProgress };
    // Only windows whose role is settled are kept; a dialog still being made
    // may not hold its controls yet.
    bool Classify(HWND window, Role& role);

    DWORD processId_;
    std::map<HWND, Role> roles_;
    std::map<HWND, HWND> programLists_;  // by main window
    std::map<HWND, HWND> detailsLists_;  // by main window
    HWND lastMain_ = nullptr;
};
