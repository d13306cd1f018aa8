// Measures what a 32-bit program meets on the system it runs on, and prints
// it: what the usual deletes do with a registry symbolic link, which registry
// editor CreateProcess starts and what its tree shows, job-object
// notifications for 32-bit and 64-bit children, breakaway from a job, and the
// Sysnative folder. Run it under Wine in a prefix:
//   wine build/win32/tests/support/platform_probe.exe
// It is a measuring tool, not a test, and not part of the program: it may use
// calls newer than the program's target.

#undef _WIN32_WINNT
// Raising the target to 0x0600 makes the Windows headers declare calls used below, such as
// QueryFullProcessImageNameA, RegDeleteTreeW, RegDeleteKeyExW and
// PROCESS_QUERY_LIMITED_INFORMATION, which an older target leaves out.
#define _WIN32_WINNT 0x0600
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"
#include "tests/support/registry_fixture.h"

namespace rf = registry_fixture;

namespace {

// FindEditorWindow takes any top-level window of this class as the editor, whichever process owns
// it, which is why ProbeEditor closes all of them before starting one.
constexpr char kEditorClass[] = "RegEdit_RegEdit";
// Bounds each wait for a window to appear or a process to end; the breakaway child is given four
// times this.
constexpr DWORD kWindowWait = 10000;
constexpr DWORD kPoll = 100;
// Pause after each key so the editor has updated its status bar before StatusText reads it.
constexpr DWORD kKeyPause = 200;
// Longer than the tree's incremental-search delay, so the next typed name starts a new search
// instead of extending the last one.
constexpr DWORD kNewSearchPause = 1000;
// DrainJobMessages stops after this long without a new notification.
constexpr DWORD kMessageWait = 3000;
// Caps the walk in SoftwareChildren so it ends even if the status bar keeps changing.
constexpr int kMaxTreeSteps = 200;
constexpr int kNavigationAttempts = 5;
// The first argument that marks a process as the child started by ProbeBreakaway; main checks it
// before running any probe.
constexpr char kBreakawayRole[] = "--breakaway-child";

// What Start produced: on failure the handles stay empty, id stays 0 and error holds GetLastError;
// on success error stays 0 and both handles are owned here.
struct Started {
    UniqueKernelHandle process;
    UniqueKernelHandle thread;
    DWORD id = 0;
    DWORD error = 0;
};

// CreateProcessA may write into its command-line buffer, so the text is copied into a local string
// and passed through data(); no handles are inherited.
Started Start(const std::string& commandLine, DWORD flags = 0) {
    std::string command = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Started started;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &info)) {
        started.error = GetLastError();
        return started;
    }
    started.process.reset(info.hProcess);
    started.thread.reset(info.hThread);
    started.id = info.dwProcessId;
    return started;
}

// size is in characters and is passed in as the buffer's length; a failed query yields a readable
// placeholder instead of an empty path, so the printed line still says why.
std::string ImageOf(HANDLE process) {
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (!QueryFullProcessImageNameA(process, 0, path, &size))
        return "(unknown, error " + std::to_string(GetLastError()) + ")";
    return path;
}

// IsWow64Process only reports whether a process runs under WOW64, so the answer depends on whether
// this process does.
const char* Bitness(HANDLE process) {
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process, &wow64)) return "unknown";
    BOOL selfWow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &selfWow64);
    // On a 32-bit system nothing runs under WOW64 and everything is 32-bit.
    if (!selfWow64) return "32-bit";
    return wow64 ? "32-bit" : "64-bit";
}

// The buffer starts zeroed, so a failed GetClassNameA yields an empty name.
std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

HWND FindEditorWindow() { return FindWindowA(kEditorClass, nullptr); }

// Closes every editor window in turn: waits for its owner to end, or sleeps a second when the
// owner cannot be opened, then looks again until no window of the class is found.
void CloseEditors() {
    for (HWND editor = FindEditorWindow(); editor; editor = FindEditorWindow()) {
        DWORD owner = 0;
        GetWindowThreadProcessId(editor, &owner);
        UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, owner));
        PostMessageA(editor, WM_CLOSE, 0, 0);
        if (process)
            WaitForSingleObject(process.get(), kWindowWait);
        else
            Sleep(1000);
    }
}

// Prints each child window's class, indented two spaces per level below the four-space base, depth
// first.
void PrintWindowTree(HWND window, int depth) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::printf("    %*s%s\n", depth * 2, "", ClassOf(child).c_str());
        PrintWindowTree(child, depth + 1);
    }
}

// Only a direct child status bar is looked for; with none, the zeroed buffer makes the result
// empty, which callers then treat as a path that matches nothing.
std::string StatusText(HWND editor) {
    HWND status = FindWindowExA(editor, nullptr, "msctls_statusbar32", nullptr);
    char text[1024] = {};
    if (status) SendMessageA(status, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

struct ClassSearch {
    const char* className;
    HWND found;
};

// Case-insensitive class match; returning FALSE stops EnumChildWindows at the first match.
BOOL CALLBACK MatchClass(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<ClassSearch*>(parameter);
    if (lstrcmpiA(ClassOf(window).c_str(), search.className) != 0) return TRUE;
    search.found = window;
    return FALSE;
}

// EnumChildWindows visits all descendants, not only direct children; the result stays null when no
// window of the class is found.
HWND FindDescendant(HWND parent, const char* className) {
    ClassSearch search{className, nullptr};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sent straight to the window, so keys reach the tree whether or not it has focus.
void Key(HWND window, WPARAM key) {
    SendMessageA(window, WM_KEYDOWN, key, 0);
    Sleep(kKeyPause);
}

// Each character goes as WM_CHAR, so the tree's incremental search selects the first item whose
// name starts with the text.
void Type(HWND window, const char* text) {
    // Characters typed soon after earlier ones extend the earlier search.
    Sleep(kNewSearchPause);
    for (const char* c = text; *c; ++c) SendMessageA(window, WM_CHAR, *c, 1);
    Sleep(kKeyPause);
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// Right expands a collapsed key, or moves into an expanded one: the editor
// reopens expanded down to the key selected at its last close.
void EnterFirstChild(HWND tree, HWND editor) {
    const std::string before = StatusText(editor);
    Key(tree, VK_RIGHT);
    // An unchanged status bar means the first Right only expanded the key; the second then moves
    // into its first child.
    if (StatusText(editor) == before) Key(tree, VK_RIGHT);
}

// The children of HKEY_LOCAL_MACHINE\SOFTWARE as the editor's tree lists
// them, read from the status bar while walking down the expanded branch.
std::vector<std::string> SoftwareChildren(HWND editor) {
    std::vector<std::string> names;
    HWND tree = FindDescendant(editor, "SysTreeView32");
    if (!tree) return names;
    // The editor may still be restoring its last key: try again when the
    // typing did not land.
    std::string software;
    for (int attempt = 0; attempt < kNavigationAttempts; ++attempt) {
        SendMessageA(tree, WM_SETFOCUS, 0, 0);
        // Home selects the tree's root, so each attempt starts from the same place whatever key
        // the editor restored.
        Key(tree, VK_HOME);
        EnterFirstChild(tree, editor);
        Type(tree, "HKEY_LOCAL_MACHINE");
        EnterFirstChild(tree, editor);
        Type(tree, "SOFTWARE");
        software = StatusText(editor);
        // Success is judged by the status bar's path ending in the expected keys; after the last
        // failed attempt the walk still runs from whatever is selected.
        if (EndsWithNoCase(software, "\\HKEY_LOCAL_MACHINE\\SOFTWARE")) break;
        Sleep(1000);
    }
    std::printf("  selected: %s\n", software.c_str());
    // Moves onto SOFTWARE's first child; each path below must start with the SOFTWARE path plus a
    // backslash to count as one of its children.
    EnterFirstChild(tree, editor);
    const std::string prefix = software + "\\";
    std::string path = StatusText(editor);
    for (int step = 0; step < kMaxTreeSteps; ++step) {
        // Leaving the prefix means Down has moved past SOFTWARE's last child. For example, with
        // prefix "X\HKEY_LOCAL_MACHINE\SOFTWARE\" and path
        // "X\HKEY_LOCAL_MACHINE\SOFTWARE\Classes", "Classes" is recorded.
        if (path.compare(0, prefix.size(), prefix) != 0) break;
        names.push_back(path.substr(prefix.size()));
        Key(tree, VK_DOWN);
        std::string next = StatusText(editor);
        if (next.compare(0, path.size() + 1, path + "\\") == 0) {
            // The key was expanded and Down entered it: collapse it, go on.
            Key(tree, VK_UP);
            Key(tree, VK_LEFT);
            Key(tree, VK_DOWN);
            next = StatusText(editor);
        }
        // Down that changes nothing has reached the last item in the tree.
        if (next == path) break;
        path = next;
    }
    return names;
}

void ProbeEditor(const char* commandLine) {
    std::printf("\nCreateProcessA(\"%s\"):\n", commandLine);
    // With no editor left beforehand, a window found afterwards comes from this start, though not
    // necessarily from the process it started.
    CloseEditors();
    Started started = Start(commandLine);
    if (!started.process) {
        std::printf("  fails, error %lu\n", started.error);
        return;
    }
    std::printf("  started pid %lu: %s, %s\n", started.id, ImageOf(started.process.get()).c_str(),
                Bitness(started.process.get()));
    HWND editor = nullptr;
    // Polls every kPoll ms, so the window is looked for at most kWindowWait / kPoll = 100 times.
    for (DWORD waited = 0; waited < kWindowWait && !editor; waited += kPoll) {
        Sleep(kPoll);
        editor = FindEditorWindow();
    }
    DWORD exitCode = STILL_ACTIVE;
    // Read after the window appears, to show whether the started process is still running or has
    // already ended and left the window to another process.
    GetExitCodeProcess(started.process.get(), &exitCode);
    if (exitCode == STILL_ACTIVE)
        std::printf("  started process still running\n");
    else
        std::printf("  started process ended, exit code %lu\n", exitCode);
    if (!editor) {
        std::printf("  no %s window\n", kEditorClass);
        return;
    }
    Sleep(1000);  // the list view and status bar come a little later
    DWORD owner = 0;
    GetWindowThreadProcessId(editor, &owner);
    // When the owner cannot be opened the handle is null, and ImageOf and Bitness print their
    // unknown answers.
    UniqueKernelHandle ownerProcess(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, owner));
    std::printf("  window owner pid %lu (%s the started process): %s, %s\n", owner,
                owner == started.id ? "is" : "is not", ImageOf(ownerProcess.get()).c_str(),
                Bitness(ownerProcess.get()));
    std::printf("  window classes:\n    %s\n", ClassOf(editor).c_str());
    PrintWindowTree(editor, 1);
    const std::vector<std::string> children = SoftwareChildren(editor);
    std::printf("  its children in the tree:");
    for (const std::string& name : children) std::printf(" [%s]", name.c_str());
    std::printf("\n");
    CloseEditors();
    // After CloseEditors this shows whether the started process outlives the window or ends with
    // it.
    const DWORD waited = WaitForSingleObject(started.process.get(), kWindowWait);
    GetExitCodeProcess(started.process.get(), &exitCode);
    std::printf("  after the editor closed, the started process %s, exit code %lu\n",
                waited == WAIT_OBJECT_0 ? "ended" : "still runs", exitCode);
}

const char* JobMessageName(DWORD message) {
    switch (message) {
        case JOB_OBJECT_MSG_NEW_PROCESS: return "NEW_PROCESS";
        case JOB_OBJECT_MSG_EXIT_PROCESS: return "EXIT_PROCESS";
        case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS: return "ABNORMAL_EXIT_PROCESS";
        case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO: return "ACTIVE_PROCESS_ZERO";
        default: return "other";
    }
}

struct Job {
    UniqueKernelHandle job;
    UniqueKernelHandle port;
};

// The job handle doubles as the completion key, and the port allows one concurrent thread; a
// failed association or limit is only printed, and the job is returned either way.
Job MakeJob(DWORD limitFlags) {
    Job made;
    made.job.reset(CreateJobObjectA(nullptr, nullptr));
    made.port.reset(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association = {};
    association.CompletionKey = made.job.get();
    association.CompletionPort = made.port.get();
    if (!SetInformationJobObject(made.job.get(), JobObjectAssociateCompletionPortInformation,
                                 &association, sizeof association))
        std::printf("  associating the port fails, error %lu\n", GetLastError());
    // Zero means no limits at all, so the extended limits call is skipped.
    if (limitFlags) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = limitFlags;
        if (!SetInformationJobObject(made.job.get(), JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits))
            std::printf("  setting limits fails, error %lu\n", GetLastError());
    }
    return made;
}

void DrainJobMessages(HANDLE port) {
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED detail = nullptr;
        // A timeout ends the drain as well as a port failure; both are printed as nothing more
        // arriving.
        if (!GetQueuedCompletionStatus(port, &message, &key, &detail, kMessageWait)) {
            std::printf("    (nothing more within %lu ms)\n", kMessageWait);
            return;
        }
        // For job notifications the overlapped pointer carries the process id, not a real
        // OVERLAPPED.
        std::printf("    message %lu %s, pid %lu\n", message, JobMessageName(message),
                    static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(detail)));
        // The count reaching zero is the job's last notification for these children, so waiting
        // longer would only time out.
        if (message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) return;
    }
}

void PrintAccounting(HANDLE job, const char* when) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr)) {
        std::printf("  accounting %s: query fails, error %lu\n", when, GetLastError());
        return;
    }
    std::printf("  accounting %s: ActiveProcesses %lu, TotalProcesses %lu\n", when,
                accounting.ActiveProcesses, accounting.TotalProcesses);
}

// Children start suspended so each is in the job before it runs any code and cannot exit before
// the assignment.
void ProbeJob(const std::vector<std::string>& children) {
    std::printf("\nJob with a completion port; children started suspended and assigned:\n");
    Job job = MakeJob(0);
    std::vector<Started> started;
    for (const std::string& command : children) {
        Started child = Start(command, CREATE_SUSPENDED);
        if (!child.process) {
            std::printf("  %s: fails, error %lu\n", command.c_str(), child.error);
            continue;
        }
        const BOOL assigned = AssignProcessToJobObject(job.job.get(), child.process.get());
        std::printf("  %s: pid %lu, %s, assigned %s\n", command.c_str(), child.id,
                    Bitness(child.process.get()),
                    assigned ? "yes" : ("no, error " + std::to_string(GetLastError())).c_str());
        started.push_back(std::move(child));
    }
    PrintAccounting(job.job.get(), "while they are suspended");
    // Threads are resumed only after every assignment, and the accounting printed before and after
    // shows what the job counted at each point.
    for (Started& child : started) ResumeThread(child.thread.get());
    PrintAccounting(job.job.get(), "just after resuming them");
    DrainJobMessages(job.port.get());
    PrintAccounting(job.job.get(), "after the last message");
}

// In the child the breakaway probe starts inside a job: starts each command
// with and without CREATE_BREAKAWAY_FROM_JOB and says whether it is in a job.
int RunBreakawayChild(const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
        // Each command is started twice, first without the flag, so the two answers can be
        // compared.
        for (DWORD flags : {DWORD{0}, DWORD{CREATE_BREAKAWAY_FROM_JOB}}) {
            Started child = Start(command, flags);
            const char* how = flags ? "with breakaway" : "without breakaway";
            if (!child.process) {
                std::printf("  child: %s %s: fails, error %lu\n", command.c_str(), how,
                            child.error);
                continue;
            }
            BOOL inJob = FALSE;
            // A null job asks whether the process is in any job at all; if the call fails the line
            // says unknown.
            const BOOL known = IsProcessInJob(child.process.get(), nullptr, &inJob);
            std::printf("  child: %s %s: pid %lu, in a job: %s\n", command.c_str(), how, child.id,
                        known ? (inJob ? "yes" : "no") : "unknown");
            // Each grandchild is waited for before the next starts, so their runs do not overlap.
            WaitForSingleObject(child.process.get(), kWindowWait);
        }
    }
    // Flushes so the child's lines are written out before it exits and the parent prints the job's
    // messages.
    std::fflush(stdout);
    return 0;
}

// Starts this program again with the breakaway role, inside a job with the given limits, and
// prints the job's messages once the child ends.
void ProbeBreakaway(const std::string& self, const std::vector<std::string>& commands,
                    DWORD limitFlags) {
    std::printf("\nBreakaway, job limit flags 0x%lx:\n", limitFlags);
    // Flushed first so this heading comes out before anything the child prints.
    std::fflush(stdout);
    Job job = MakeJob(limitFlags);
    // Each grandchild command is quoted, so the child's argv gives every command as one argument
    // with its spaces kept.
    std::string command = "\"" + self + "\" " + kBreakawayRole;
    for (const std::string& grandchild : commands) command += " \"" + grandchild + "\"";
    Started child = Start(command, CREATE_SUSPENDED);
    if (!child.process) {
        std::printf("  starting the probe's child fails, error %lu\n", child.error);
        return;
    }
    AssignProcessToJobObject(job.job.get(), child.process.get());
    ResumeThread(child.thread.get());
    // Forty seconds covers the child's four waits of kWindowWait each: two commands, each started
    // with and without breakaway.
    WaitForSingleObject(child.process.get(), 4 * kWindowWait);
    std::printf("  job messages:\n");
    DrainJobMessages(job.port.get());
    PrintAccounting(job.job.get(), "after the last message");
}

// Every link case is built under this key, and the whole tree is removed before each case and once
// after all of them.
const wchar_t kLinkBase[] = L"Software\\PlatformProbe";

// One way of deleting, given the link's parent and the root with the
// parent's path; returns what the call returned.
struct LinkDelete {
    const char* name;
    LONG (*run)(HKEY holder, HKEY root, const std::wstring& holderPath);
};

// Each entry ignores the arguments it does not need; the "holder path" entries delete the holder
// itself together with everything under it.
const LinkDelete kLinkDeletes[] = {
    {"RegDeleteKeyW(holder, \"Link\")",
     [](HKEY holder, HKEY, const std::wstring&) { return RegDeleteKeyW(holder, L"Link"); }},
    {"RegDeleteKeyExW(holder, \"Link\", 0, 0)",
     [](HKEY holder, HKEY, const std::wstring&) { return RegDeleteKeyExW(holder, L"Link", 0, 0); }},
    {"SHDeleteKeyW(holder, \"Link\")",
     [](HKEY holder, HKEY, const std::wstring&) {
         // SHDeleteKeyW returns an LSTATUS, cast so that every entry fits the same function type.
         return static_cast<LONG>(SHDeleteKeyW(holder, L"Link"));
     }},
    {"SHDeleteKeyA(holder, \"Link\")",
     [](HKEY holder, HKEY, const std::wstring&) {
         return static_cast<LONG>(SHDeleteKeyA(holder, "Link"));
     }},
    {"SHDeleteKeyW(root, holder path)",
     [](HKEY, HKEY root, const std::wstring& holderPath) {
         return static_cast<LONG>(SHDeleteKeyW(root, holderPath.c_str()));
     }},
    {"RegDeleteTreeW(root, holder path)",
     [](HKEY, HKEY root, const std::wstring& holderPath) {
         return RegDeleteTreeW(root, holderPath.c_str());
     }},
    {"RegDeleteTreeW(holder, \"Link\")",
     [](HKEY holder, HKEY, const std::wstring&) { return RegDeleteTreeW(holder, L"Link"); }},
    {"RegOpenKeyExW(REG_OPTION_OPEN_LINK) + RegDeleteKeyW(link, \"\")",
     [](HKEY holder, HKEY, const std::wstring&) {
         HKEY link = nullptr;
         // REG_OPTION_OPEN_LINK opens the link key itself instead of the key it points at, and
         // DELETE is the only access asked for, since nothing is read or written through the
         // handle.
         LONG status = RegOpenKeyExW(holder, L"Link", REG_OPTION_OPEN_LINK, DELETE, &link);
         if (status != ERROR_SUCCESS) return status;
         status = RegDeleteKeyW(link, L"");
         RegCloseKey(link);
         return status;
     }},
    {"fixture DeleteSubtree(holder, \"Link\")",
     [](HKEY holder, HKEY, const std::wstring&) {
         // The fixture's own deleter, so its result can be compared with the system calls above.
         return rf::DeleteSubtree(holder, L"Link", rf::View::kDefault);
     }},
};

bool Opens(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// For each way of deleting, rebuilds a fresh Target key with an Owner value and, when asked, a
// Child subkey, plus a Holder key whose Link points at Target's native name; then deletes and
// reports what survived.
void ProbeLinkDeletes(HKEY root, const char* rootName) {
    for (bool targetHasChild : {true, false}) {
        std::printf("\nDeleting a link in %s\\Software to a key with a value%s:\n", rootName,
                    targetHasChild ? " and a subkey" : " and no subkey");
        for (const LinkDelete& remove : kLinkDeletes) {
            rf::DeleteKeyTree(root, kLinkBase, rf::View::kDefault);
            const std::wstring targetPath = std::wstring(kLinkBase) + L"\\Target";
            const std::wstring holderPath = std::wstring(kLinkBase) + L"\\Holder";
            UniqueRegKey target, holder;
            std::wstring native;
            // Steps stop at the first failure, and the whole probe for this root ends there,
            // because later cases would measure an incomplete fixture.
            if (rf::CreateKey(root, targetPath, rf::View::kDefault,
                              {rf::StringValue(L"Owner", L"target")}, &target) != ERROR_SUCCESS ||
                (targetHasChild &&
                 rf::CreateKey(target.get(), L"Child", rf::View::kDefault) != ERROR_SUCCESS) ||
                rf::NativeKeyName(target.get(), &native) != ERROR_SUCCESS ||
                rf::CreateKey(root, holderPath, rf::View::kDefault, {}, &holder) != ERROR_SUCCESS ||
                rf::CreateLinkKey(holder.get(), L"Link", native, rf::View::kDefault) !=
                    ERROR_SUCCESS) {
                std::printf("  fixture fails\n");
                return;
            }
            // The probe's handle to Target is closed before the delete runs, so no open handle of
            // its own stays on the key while it is deleted.
            target.reset();
            const LONG status = remove.run(holder.get(), root, holderPath);
            // The holder handle is closed after the delete, so every check below opens the keys
            // afresh.
            holder.reset();
            const rf::KeySnapshot kept = rf::ReadKey(root, targetPath, rf::View::kDefault);
            HKEY holderKey = nullptr;
            bool linkKept = false;
            // The link counts as kept only if its target can still be read through a freshly
            // opened holder.
            if (RegOpenKeyExW(root, holderPath.c_str(), 0, KEY_READ, &holderKey) == 0) {
                std::wstring where;
                linkKept = rf::ReadLinkTarget(holderKey, L"Link", rf::View::kDefault, &where) ==
                           ERROR_SUCCESS;
                RegCloseKey(holderKey);
            }
            // A status of 0 means Target still opens; only then are its value and, in the first
            // round, its subkey reported.
            std::printf("  %-62s -> %ld; holder %s, link %s, target %s%s%s\n", remove.name, status,
                        Opens(root, holderPath) ? "kept" : "gone", linkKept ? "kept" : "gone",
                        kept.status == 0 ? "kept" : "gone",
                        kept.status == 0
                            ? (kept.values.empty() ? ", its value gone" : ", its value kept")
                            : "",
                        kept.status == 0 && targetHasChild
                            ? (kept.subkeys.empty() ? ", its subkey gone" : ", its subkey kept")
                            : "");
        }
    }
    rf::DeleteKeyTree(root, kLinkBase, rf::View::kDefault);
}

// Under WOW64 a 32-bit process reaches the 64-bit system folder through the Sysnative alias; the
// distinct exit codes 5 and 6 tell the two starts apart, and Bitness shows which cmd.exe ran.
void ProbeSysnative() {
    std::printf("\nSysnative:\n");
    const DWORD attributes = GetFileAttributesA("C:\\windows\\Sysnative\\cmd.exe");
    std::printf("  GetFileAttributes(C:\\windows\\Sysnative\\cmd.exe): %s\n",
                attributes == INVALID_FILE_ATTRIBUTES
                    ? ("fails, error " + std::to_string(GetLastError())).c_str()
                    : "exists");
    for (const char* command : {"C:\\windows\\Sysnative\\cmd.exe /c exit 5",
                                "C:\\windows\\system32\\cmd.exe /c exit 6"}) {
        Started child = Start(command);
        if (!child.process) {
            std::printf("  %s: fails, error %lu\n", command, child.error);
            continue;
        }
        std::printf("  %s: %s, %s\n", command, ImageOf(child.process.get()).c_str(),
                    Bitness(child.process.get()));
        WaitForSingleObject(child.process.get(), kWindowWait);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The breakaway child takes this path before anything else, so it never reruns the probes in
    // its parent's job.
    if (!arguments.empty() && arguments[0] == kBreakawayRole)
        return RunBreakawayChild({arguments.begin() + 1, arguments.end()});

    char self[MAX_PATH] = {};
    // The probe's own path, used to start the breakaway child.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    std::printf("This process: 32-bit, under WOW64: %s\n", wow64 ? "yes" : "no");

    ProbeLinkDeletes(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE");
    ProbeLinkDeletes(HKEY_CURRENT_USER, "HKEY_CURRENT_USER");

    // The full path and the bare name are both tried, to show what CreateProcessA resolves each
    // one to.
    ProbeEditor("C:\\windows\\regedit.exe");
    ProbeEditor("regedit.exe");

    std::vector<std::string> children = {"C:\\windows\\system32\\cmd.exe /c exit 3"};
    // The Sysnative child is added only under WOW64.
    if (wow64) children.push_back("C:\\windows\\Sysnative\\cmd.exe /c exit 4");
    ProbeJob(children);

    std::vector<std::string> grandchildren = {"C:\\windows\\system32\\cmd.exe /c exit 0"};
    if (wow64) grandchildren.push_back("C:\\windows\\Sysnative\\cmd.exe /c exit 0");
    // The first run's job allows breakaway and the second's does not, so the child's starts with
    // CREATE_BREAKAWAY_FROM_JOB show the difference.
    ProbeBreakaway(self, grandchildren, JOB_OBJECT_LIMIT_BREAKAWAY_OK);
    ProbeBreakaway(self, grandchildren, 0);

    // ProbeSysnative runs only under WOW64.
    if (wow64) ProbeSysnative();
    return 0;
}
