#pragma once
// Drives a running program from another process: starts it, finds its windows,
// reads and selects list-view items through memory in the program's address
// space, presses keys and message-box buttons, and waits for its end.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/unique_handle.h"

// How long the waits below keep polling before they give up. A bail-out only:
// nothing is measured against it.
constexpr DWORD kWaitLimitMs = 20000;

std::string WindowText(HWND window);
std::string ClassName(HWND window);

// A debugger is handed the files of the process and of each library it
// loads; closes the one this event carries, if any.
void CloseEventFile(const DEBUG_EVENT& event);

// Top-level windows of one process, in z-order.
std::vector<HWND> TopLevelWindows(DWORD processId);

// A program started by the driver. It never outlives its owner: whatever still
// runs when the owner goes is terminated and waited for.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ProgramProcess(UniqueKernelHandle process, DWORD processId)
        : process_(std::move(process)), id_(processId) {}
    ~ProgramProcess() { Terminate(); }
    ProgramProcess(ProgramProcess&&) = default;
    ProgramProcess& operator=(ProgramProcess&& other) noexcept {
        if (this == &other) return *this;
        Terminate();
        process_ = std::move(other.process_);
        id_ = other.id_;
        return *this;
    }

    // Starts the executable in its own folder; an empty owner when it fails.
    static ProgramProcess Start(const std::string& executable);

    // The scan's progress dialog as it stood when the scan's worker thread
    // started: present, caption and status line.
    struct ScanDialogState {
        bool seen = false;
        std::string caption;
        std::string status;
        // What the debugger saw otherwise, for failure messages.
        std::vector<DWORD> exceptions;
        bool endedWhileWatched = false;
    };
    // Starts the executable like Start, but attached as its debugger until its
    // first scan's progress dialog shows: the threads it starts meanwhile are
    // held, so that the scan outlasts its quiet time and the dialog's texts
    // are read while they cannot change. Then the debugger detaches, the
    // threads run on and the program goes on as usual.
    static ProgramProcess StartWatchingFirstScan(const std::string& executable,
                                                 ScanDialogState& state);

    explicit operator bool() const { return static_cast<bool>(process_); }
    HANDLE Handle() const { return process_.get(); }
    DWORD Id() const { return id_; }
    bool IsRunning() const;
    // The exit code, or nothing when the program still runs after the limit.
    std::optional<DWORD> WaitForExit(DWORD limitMs = kWaitLimitMs) const;
    void Terminate();
    // "running" or "ended with exit code N", for failure messages.
    std::string Describe() const;

    // Polls for a window of this process that satisfies the test; null when
    // none came up within the limit or the process ended first.
    HWND WaitForWindow(const std::function<bool(HWND)>& test, DWORD limitMs = kWaitLimitMs) const;
    // The visible main dialog: a "#32770" window holding the program list.
    HWND WaitForMainWindow() const;
    // A visible "#32770" window without the program list: a message box.
    HWND WaitForMessageBox() const;

private:
    UniqueKernelHandle process_;
    DWORD id_ = 0;
};

// Whether the window is a dialog of the main window's kind.
bool IsMainWindow(HWND window);

// Memory in another process, released with it.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    void* Address() const { return address_; }
    bool Write(const void* data, size_t size, size_t offset = 0) const;
    bool Read(void* data, size_t size, size_t offset = 0) const;

private:
    HANDLE process_;
    void* address_;
};

// A list view of another process. Item messages carry pointers, which the
// system does not marshal between processes, so the item record and its text
// buffer live in the owning process.
class RemoteListView {
public:
    RemoteListView(HWND list, HANDLE process) : list_(list), process_(process) {}

    int ItemCount() const;
    // The first selected item, or -1.
    int SelectedItem() const;
    std::string ItemText(int item, int subItem = 0) const;
    // The texts of one column, item by item.
    std::vector<std::string> Column(int subItem) const;
    // Rows of name (column 0) and text (column 1).
    std::vector<std::pair<std::string, std::string>> Rows() const;
    // Selects and focuses the item, as a click would; true when the list took it.
    bool Select(int item) const;

private:
    HWND list_;
    HANDLE process_;
};

struct MessageBoxContent {
    std::string caption;
    std::string text;
};
MessageBoxContent ReadMessageBox(HWND box);
// Presses a button of a dialog or message box (IDOK, IDCANCEL, ...).
void PressDialogButton(HWND dialog, int buttonId);
// Posts Esc to the control that has the keyboard focus in the window's
// thread, or to the window itself when the thread reports none.
void PressEscape(HWND window);
