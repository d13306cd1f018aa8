/*
 * Helpers that let a test drive a program running in another process. Windows are found by
 * enumerating all top-level windows and keeping those whose owning process id matches, then
 * filtering by class and by the controls they hold. StartWatchingFirstScan attaches as debugger
 * and holds new threads until the scan dialog is visible, then detaches and resumes them.
 * RemoteListView methods allocate a RemoteBuffer in the program for each call, write the item
 * record there, send the list-view message and read the answer back. Keys and button clicks are
 * posted, so none of these calls waits for the program to handle them.
 */
#include "tests/e2e/program_driver.h"

#include <commctrl.h>

#include "resources/resource_ids.h"

namespace {

// Interval between window polls, and the timeout of each wait for a debug event.
constexpr DWORD kPollMs = 50;
// The system's dialog class, shared by the main dialog, the scan dialog and message boxes.
constexpr char kDialogClass[] = "#32770";
// Upper bound, terminator included, on window and item texts read here; longer texts come back
// cut.
constexpr size_t kRemoteTextSize = 4096;

}  // namespace

// GetWindowTextA returns 0 both for an empty text and on failure, so both yield an empty string.
std::string WindowText(HWND window) {
    char text[kRemoteTextSize] = {};
    const int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}

std::string ClassName(HWND window) {
    char name[256] = {};
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// Always returns TRUE so that every top-level window is visited.
BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId) search.found.push_back(window);
    return TRUE;
}

}  // namespace

// Only process creation and library load events carry a file handle; every other event leaves it
// null.
void CloseEventFile(const DEBUG_EVENT& event) {
    HANDLE file = nullptr;
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT)
        file = event.u.CreateProcessInfo.hFile;
    else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT)
        file = event.u.LoadDll.hFile;
    if (file) CloseHandle(file);
}

std::vector<HWND> TopLevelWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsMainWindow(HWND window) {
    return ClassName(window) == kDialogClass && GetDlgItem(window, IDC_PROGRAM_LIST) != nullptr;
}

namespace {

// The quoted path is the whole command line; the working folder is the path up to its last
// backslash. Only the thread handle is closed here; the process handle passes to the caller.
bool StartProcess(const std::string& executable, DWORD flags, PROCESS_INFORMATION& started) {
    std::string commandLine = "\"" + executable + "\"";
    const std::string folder = executable.substr(0, executable.find_last_of('\\'));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, folder.c_str(), &startup, &started))
        return false;
    CloseHandle(started.hThread);
    return true;
}

// The progress dialog is the one dialog of the process with a progress bar.
HWND FindScanDialog(DWORD processId) {
    for (HWND window : TopLevelWindows(processId))
        if (ClassName(window) == kDialogClass && GetDlgItem(window, IDC_SCAN_PROGRESS))
            return window;
    return nullptr;
}

HWND FindMainWindow(DWORD processId) {
    for (HWND window : TopLevelWindows(processId))
        if (IsMainWindow(window)) return window;
    return nullptr;
}

}  // namespace

ProgramProcess ProgramProcess::Start(const std::string& executable) {
    PROCESS_INFORMATION started = {};
    if (!StartProcess(executable, 0, started)) return {};
    return ProgramProcess(UniqueKernelHandle(started.hProcess), started.dwProcessId);
}

ProgramProcess ProgramProcess::StartWatchingFirstScan(const std::string& executable,
                                                      ScanDialogState& state) {
    state = {};
    PROCESS_INFORMATION started = {};
    if (!StartProcess(executable, DEBUG_ONLY_THIS_PROCESS, started)) return {};
    ProgramProcess program(UniqueKernelHandle(started.hProcess), started.dwProcessId);

    // A first scan that ends within its quiet time never makes its dialog.
    // Every thread started once the main window exists is held until the
    // dialog shows: the scan's worker is among them, so the scan cannot end
    // meanwhile, and nothing changes the dialog's texts while they are read.
    std::vector<UniqueKernelHandle> held;
    // The first breakpoint after attaching is the one the loader raises for the debugger.
    bool initialBreakpoint = true;
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a tick-count wraparound.
    while (GetTickCount() - start < kWaitLimitMs) {
        const HWND dialog = FindScanDialog(program.Id());
        // Checked before each wait for an event, so the loop ends as soon as the dialog is
        // visible.
        if (dialog && IsWindowVisible(dialog)) {
            state.seen = true;
            state.caption = WindowText(dialog);
            state.status = WindowText(GetDlgItem(dialog, IDC_SCAN_STATUS));
            break;
        }
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, kPollMs)) continue;
        CloseEventFile(event);
        DWORD continuation = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_THREAD_DEBUG_EVENT: {
                HANDLE thread = nullptr;
                // Threads started before the main window exists run freely. A handle with only
                // suspend and resume rights is kept, because the event's own handle is not ours to
                // hold past detaching.
                if (!FindMainWindow(program.Id()) ||
                    !DuplicateHandle(GetCurrentProcess(), event.u.CreateThread.hThread,
                                     GetCurrentProcess(), &thread, THREAD_SUSPEND_RESUME, FALSE, 0))
                    break;
                held.emplace_back(thread);
                SuspendThread(thread);
                break;
            }
            case EXCEPTION_DEBUG_EVENT:
                state.exceptions.push_back(event.u.Exception.ExceptionRecord.ExceptionCode);
                // The loader's breakpoint is the debugger's; everything else is
                // the program's own to handle.
                if (event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT &&
                    initialBreakpoint)
                    initialBreakpoint = false;
                else
                    continuation = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case EXIT_PROCESS_DEBUG_EVENT: state.endedWhileWatched = true; break;
        }
        // Every event must be continued, or the whole process stays stopped.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continuation);
        if (state.endedWhileWatched) break;
    }
    // Without this, ending the debugging would end the program too; threads are resumed only after
    // detaching.
    DebugSetProcessKillOnExit(FALSE);
    DebugActiveProcessStop(program.Id());
    for (const UniqueKernelHandle& thread : held) ResumeThread(thread.get());
    return program;
}

bool ProgramProcess::IsRunning() const {
    // A zero timeout that ends in WAIT_TIMEOUT means the process has not ended; an empty owner
    // counts as not running.
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ProgramProcess::WaitForExit(DWORD limitMs) const {
    if (!process_ || WaitForSingleObject(process_.get(), limitMs) != WAIT_OBJECT_0) return {};
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

std::string ProgramProcess::Describe() const {
    if (!process_) return "not started";
    if (IsRunning()) return "running";
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    char text[64];
    // For example, a process ended by Terminate reads "ended with exit code 0x1".
    wsprintfA(text, "ended with exit code 0x%lX", code);
    return text;
}

void ProgramProcess::Terminate() {
    if (!process_) return;
    if (IsRunning()) {
        // Exit code 1 marks the program as ended from outside.
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), kWaitLimitMs);
    }
    process_.reset();
}

HWND ProgramProcess::WaitForWindow(const std::function<bool(HWND)>& test, DWORD limitMs) const {
    // Waited time is counted in poll steps, not clock time. The windows are tested before the
    // limit is checked, so a window already present is found even with a limit of 0; with the
    // default limit there are about 401 rounds.
    for (DWORD waited = 0;; waited += kPollMs) {
        for (HWND window : TopLevelWindows(id_))
            if (test(window)) return window;
        if (!IsRunning() || waited >= limitMs) return nullptr;
        Sleep(kPollMs);
    }
}

HWND ProgramProcess::WaitForMainWindow() const {
    return WaitForWindow(
        [](HWND window) { return IsWindowVisible(window) && IsMainWindow(window); });
}

HWND ProgramProcess::WaitForMessageBox() const {
    return WaitForWindow([](HWND window) {
        // Any visible dialog of the process other than the main one counts, the scan dialog
        // included.
        return IsWindowVisible(window) && ClassName(window) == kDialogClass &&
               !IsMainWindow(window);
    });
}

// A failed allocation leaves the address null: the object then tests false, Write and Read fail,
// and the destructor frees nothing.
RemoteBuffer::RemoteBuffer(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

RemoteBuffer::~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

// A partial write counts as failure; the offset is in bytes from the allocation's start.
bool RemoteBuffer::Write(const void* data, size_t size, size_t offset) const {
    SIZE_T written = 0;
    return address_ &&
           WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size,
                              &written) &&
           written == size;
}

bool RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
    SIZE_T read = 0;
    return address_ &&
           ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) &&
           read == size;
}

int RemoteListView::ItemCount() const {
    return static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
}

int RemoteListView::SelectedItem() const {
    return static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         MAKELPARAM(LVNI_SELECTED, 0)));
}

// The record and its text buffer share one allocation: record first, text after.
std::string RemoteListView::ItemText(int item, int subItem) const {
    // pszText must be an address in the program's space: it points just past the record within the
    // same allocation.
    RemoteBuffer buffer(process_, sizeof(LVITEMA) + kRemoteTextSize);
    if (!buffer) return {};
    LVITEMA record = {};
    record.iSubItem = subItem;
    record.pszText = static_cast<char*>(buffer.Address()) + sizeof record;
    record.cchTextMax = kRemoteTextSize;
    constexpr char kEmpty = 0;
    // The zero byte gives the text area an empty string before the list fills it.
    if (!buffer.Write(&record, sizeof record) || !buffer.Write(&kEmpty, 1, sizeof record))
        return {};
    const LRESULT length =
        SendMessageA(list_, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(buffer.Address()));
    char text[kRemoteTextSize] = {};
    // A returned length of 0 means an empty item or a failure, and both give an empty string. All
    // kRemoteTextSize bytes are read, whatever the text's length.
    if (length <= 0 || !buffer.Read(text, sizeof text, sizeof record)) return {};
    // Makes sure the copy ends inside the array even if the remote text filled it.
    text[kRemoteTextSize - 1] = 0;
    return text;
}

// The count is taken once, and each item gets its own remote buffer through ItemText.
std::vector<std::string> RemoteListView::Column(int subItem) const {
    std::vector<std::string> texts;
    const int count = ItemCount();
    for (int item = 0; item < count; ++item) texts.push_back(ItemText(item, subItem));
    return texts;
}

std::vector<std::pair<std::string, std::string>> RemoteListView::Rows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    const int count = ItemCount();
    for (int item = 0; item < count; ++item)
        rows.emplace_back(ItemText(item, 0), ItemText(item, 1));
    return rows;
}

// A null allocation makes Write fail, so this returns false without sending.
bool RemoteListView::Select(int item) const {
    RemoteBuffer buffer(process_, sizeof(LVITEMA));
    LVITEMA record = {};
    record.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    record.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!buffer.Write(&record, sizeof record)) return false;
    return SendMessageA(list_, LVM_SETITEMSTATE, item,
                        reinterpret_cast<LPARAM>(buffer.Address())) != 0;
}

// The text of every Static child that has text is appended in child order; the class name is
// compared case-insensitively.
MessageBoxContent ReadMessageBox(HWND box) {
    MessageBoxContent content{WindowText(box), {}};
    // The text is the box's one static with text; the icon's static has none.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (_stricmp(ClassName(child).c_str(), "Static") != 0) continue;
        const std::string text = WindowText(child);
        if (!text.empty()) content.text += text;
    }
    return content;
}

void PressDialogButton(HWND dialog, int buttonId) {
    // Posted as the button's own click notification to its parent, with the button's id and
    // handle; returns before the dialog acts.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, buttonId)));
}

void PressEscape(HWND window) {
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    // Falls back to the window itself when the thread info cannot be read or no control has the
    // focus.
    const HWND target =
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus
            ? thread.hwndFocus
            : window;
    constexpr LPARAM kKeyDown = 0x00010001;  // repeat count 1, scan code of Esc
    constexpr LPARAM kKeyUp = 0xC0010001;    // released, was down
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, kKeyDown);
    PostMessageA(target, WM_KEYUP, VK_ESCAPE, kKeyUp);
}
