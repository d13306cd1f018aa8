#include "actions/registry_editor.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

#include "framework/message_wait.h"
#include "framework/process_start.h"
#include "framework/system_folders.h"
#include "text/ansi_case.h"
#include "text/ansi_text.h"

namespace {

constexpr int kSearchAttempts = 10;
constexpr DWORD kSearchPause = 300;
constexpr DWORD kFocusPause = 300;
constexpr DWORD kHomePause = 300;
constexpr DWORD kExpandPause = 500;
constexpr DWORD kBeforeValuesPause = 1000;
constexpr int kClassNameSize = 255;
// The editor's incremental search ignores characters whose key data is 0; a
// user's typing carries a repeat count of 1.
constexpr LPARAM kTypedKeyData = 1;
// How long one keystroke may take the editor to answer. One that does not
// answer in time ends the jump: the editor hangs, and the rest of the key
// path would only wait for it too.
constexpr UINT kAnswerLimitMs = 2000;
// The whole jump, searches, pauses and answers together, gives up after
// this long.
constexpr DWORD kJumpLimitMs = 30000;

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

// A point in time the jump must not pass.
class Deadline {
public:
    explicit Deadline(DWORD milliseconds) : start_(GetTickCount()), limit_(milliseconds) {}
    bool Passed() const { return GetTickCount() - start_ >= limit_; }

private:
    DWORD start_;
    DWORD limit_;
};

ULONGLONG CreationTime(HANDLE process) {
    FILETIME created = {}, exited = {}, kernel = {}, user = {};
    if (!process || !GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (ULONGLONG{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// The processes whose windows may be the editor this program started: the
// started one, and those it started itself since (on a 64-bit Windows the
// 32-bit editor hands over to the 64-bit one and waits for it). A process id
// may have been used before: a child counts only when it was created after
// the started process.
class EditorProcesses {
public:
    EditorProcesses(DWORD startedId, HANDLE started)
        : startedId_(startedId), startedAt_(CreationTime(started)) {}

    // Looks at the running processes afresh.
    void Refresh() {
        ids_ = {startedId_};
        const UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE || startedAt_ == 0) return;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more;
             more = Process32Next(snapshot.get(), &entry)) {
            if (entry.th32ParentProcessID != startedId_ || entry.th32ProcessID == startedId_)
                continue;
            const UniqueKernelHandle child(
                OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
            if (CreationTime(child.get()) >= startedAt_) ids_.push_back(entry.th32ProcessID);
        }
    }

    bool Owns(HWND window) const {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        return std::find(ids_.begin(), ids_.end(), owner) != ids_.end();
    }

private:
    DWORD startedId_;
    ULONGLONG startedAt_;
    std::vector<DWORD> ids_;
};

bool HasClass(HWND window, const char* className) {
    char name[kClassNameSize] = {};
    GetClassNameA(window, name, kClassNameSize);
    return lstrcmpiA(name, className) == 0;
}

struct EditorSearch {
    const char* className;
    const EditorProcesses& processes;
    HWND found = nullptr;
};

// Another program's window of the editor's class is never the editor: it
// would be handed the key path, and one that hangs would hold this program.
BOOL CALLBACK MatchEditor(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<EditorSearch*>(parameter);
    if (!HasClass(window, search.className) || !search.processes.Owns(window)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindEditorWindow(const char* className, const EditorProcesses& processes) {
    EditorSearch search{className, processes};
    EnumWindows(MatchEditor, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ClassSearch {
    const char* className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<ClassSearch*>(parameter);
    if (!HasClass(window, search.className)) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindDescendant(HWND parent, const char* className) {
    ClassSearch search{className};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sends a keystroke or focus change to the editor; false when it does not
// answer in time (it hangs) or the jump's time is up.
bool Send(const Deadline& deadline, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    return !deadline.Passed() &&
           SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                               kAnswerLimitMs, &answer) != 0;
}

bool Type(const Deadline& deadline, HWND window, const std::string& text) {
    for (const char c : ToUpperAnsi(text))
        if (!Send(deadline, window, WM_CHAR, static_cast<unsigned char>(c), kTypedKeyData))
            return false;
    return true;
}

bool PressKey(const Deadline& deadline, HWND window, WPARAM key) {
    return Send(deadline, window, WM_KEYDOWN, key, 0);
}

bool Focus(const Deadline& deadline, HWND window) {
    return Send(deadline, window, WM_SETFOCUS, 0, 0);
}

// The editor by full path from the shared Windows folder: a bare name would be
// looked for beside this program first.
std::string EditorPath(const char* fileName) {
    const std::string windows = SharedWindowsFolder();
    if (windows.empty()) return {};
    return windows + "\\" + fileName;
}

}  // namespace

bool OpenRegistryEditorAt(const std::string& registryPath, const EditorProgram& editor) {
    WaitCursor waitCursor;
    const Deadline deadline(kJumpLimitMs);

    const std::string program = EditorPath(editor.fileName);
    // The editor lives on by itself: its handles go when the jump ends.
    const StartedProcess started = StartProgram(program, "\"" + program + "\"");
    if (!started) return false;

    EditorProcesses processes(started.id, started.process.get());
    HWND editorWindow = nullptr;
    for (int attempt = 0; attempt < kSearchAttempts && !editorWindow && !deadline.Passed();
         ++attempt) {
        processes.Refresh();
        editorWindow = FindEditorWindow(editor.windowClass, processes);
        PausePumpingMessages(kSearchPause);
    }
    if (!editorWindow) return false;
    // Asynchronous: the editor's thread carries it out when it can.
    SetWindowPos(editorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS);

    HWND tree = FindDescendant(editorWindow, "SysTreeView32");
    HWND values = FindDescendant(editorWindow, "SysListView32");
    if (!tree || !values) return false;

    // Home selects the tree's single top item; each Right opens the item just
    // selected, and typing selects the child whose name begins so.
    if (!Focus(deadline, tree)) return false;
    PausePumpingMessages(kFocusPause);
    if (!PressKey(deadline, tree, VK_HOME)) return false;
    PausePumpingMessages(kHomePause);
    std::vector<std::string> keyNames;
    SplitString(registryPath, {"\\"}, true, keyNames);
    for (const std::string& name : keyNames) {
        if (!PressKey(deadline, tree, VK_RIGHT)) return false;
        PausePumpingMessages(kExpandPause);
        if (!Type(deadline, tree, name)) return false;
    }

    PausePumpingMessages(kBeforeValuesPause);
    if (!Focus(deadline, values)) return false;
    PausePumpingMessages(kFocusPause);
    return PressKey(deadline, values, VK_HOME);
}
