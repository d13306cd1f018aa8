/*
 * Starts child processes and times each one, either until its window is ready or until it exits,
 * under a time limit. Start creates the process and can pass it an inheritable output handle.
 * WaitOnePoll paces every polling loop and also runs this thread's messages. EndProcess terminates
 * whatever is still running at the limit. TimeProgramToReady polls a WindowWatch until the window
 * is ready, then closes the program with Cancel. TimePeerListing waits for a process to exit, with
 * its output sent to NUL. RunSelf collects this program's own output through a pipe, and its
 * deadline restarts at each line.
 */
#include "bench/timed_runs.h"

#include <windows.h>

#include <psapi.h>

#include "bench/bench_clock.h"
#include "bench/window_watch.h"
#include "framework/unique_handle.h"

namespace {

// How long after the window is ready its peak memory is read: long enough for
// the items in view to have their icons.
constexpr DWORD kIconsSettleMs = 2000;

// The pause between looks, so readiness or exit is seen at most about this late plus the cost of
// one look.
constexpr DWORD kPollMs = 5;
// Two minutes to wait for a process to exit after Cancel or after termination.
constexpr DWORD kCloseLimitMs = 120000;
constexpr double kMegabyte = 1024.0 * 1024.0;

// A started process; empty when it did not start.
struct Started {
    UniqueKernelHandle process;
    DWORD id = 0;
};

// With `output`, the process writes its standard output and error there.
Started Start(const std::string& commandLine, const std::string& folder, HANDLE output) {
    // CreateProcessA may write into its command-line buffer, so it gets a writable copy.
    std::string command = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = startup.hStdError = output;
    }
    PROCESS_INFORMATION started = {};
    // Handles are inherited only when `output` is given. An empty folder passes nullptr, so the
    // child starts in this process's current directory.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return {};
    // Only the process handle is kept; the thread handle is not needed.
    CloseHandle(started.hThread);
    return {UniqueKernelHandle(started.hProcess), started.dwProcessId};
}

// Waits up to one poll interval for the process to end, meanwhile running
// this thread's messages (its hidden window keeps the desktop open).
bool WaitOnePoll(HANDLE process) {
    // Wakes on process exit, on any input, or after kPollMs. Only process exit gives
    // WAIT_OBJECT_0, so a wake caused by a message returns false.
    const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, kPollMs, QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    return woken == WAIT_OBJECT_0;
}

void EndProcess(HANDLE process) {
    TerminateProcess(process, 1);
    // Termination does not wait for the process to go, so this waits until it is gone, up to
    // kCloseLimitMs.
    WaitForSingleObject(process, kCloseLimitMs);
}

double PeakMegabytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    // Converts bytes to megabytes: 52428800 bytes gives 50.0. A failed query gives 0.
    return static_cast<double>(counters.PeakWorkingSetSize) / kMegabyte;
}

std::string FolderOf(const std::string& path) {
    // "C:\\Apps\\x.exe" gives "C:\\Apps". A path with no backslash gives an empty string, so the
    // current directory is used.
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

ProgramRun TimeProgramToReady(const std::string& program, int expected, double limitSeconds,
                              FirstLook look, bool measurePeak) {
    ProgramRun run;
    const double start = Now();
    // Quoted so that a path with spaces stays one argument.
    const Started started = Start("\"" + program + "\"", FolderOf(program), nullptr);
    if (!started.process) return run;
    HANDLE process = started.process.get();
    WindowWatch watch(started.id);
    HWND mainWindow = nullptr;
    for (;;) {
        const WindowSnapshot seen = watch.Look();
        // kListed needs no selection, and an expected count of 0 leaves nothing to select.
        // Otherwise an item must be selected and the details list must have rows.
        const bool detailsShown = look == FirstLook::kListed || expected == 0 ||
                                  (seen.selectedItem >= 0 && seen.detailsRows > 0);
        // listedItems stays -1 while the list is not counted, so it cannot match a non-negative
        // `expected` while the window is hidden or a progress dialog is open.
        if (seen.mainVisible && !seen.progressOpen && seen.listedItems == expected &&
            detailsShown) {
            run.seconds = Now() - start;
            run.finished = true;
            mainWindow = seen.mainWindow;
            break;
        }
        // Checked only after a look, so a window that is ready at the limit still counts as
        // finished.
        if (Now() - start > limitSeconds) {
            run.overLimit = true;
            break;
        }
        // A process that exits before it is ready leaves both finished and overLimit false.
        if (WaitOnePoll(process)) break;  // ended before it was ready
    }
    // The icons of the items in view come after the window is ready: their
    // memory counts too.
    if (run.finished && measurePeak) {
        // The program keeps running during this pause. The peak is read afterwards, so icon
        // loading is included.
        Sleep(kIconsSettleMs);
        run.peakMegabytes = PeakMegabytes(process);
    }
    if (!run.finished) {
        EndProcess(process);
        return run;
    }
    // Posted rather than sent, so a busy target cannot block the bench. It is terminated if it has
    // not exited within kCloseLimitMs.
    PostMessageA(mainWindow, WM_COMMAND, IDCANCEL, 0);
    if (WaitForSingleObject(process, kCloseLimitMs) != WAIT_OBJECT_0) EndProcess(process);
    return run;
}

TimedRun TimePeerListing(double limitSeconds) {
    TimedRun run;
    // The NUL handle must be inheritable so that the child can write to it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const UniqueKernelHandle nowhere(
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
    const double start = Now();
    const Started started = Start("uninstaller.exe --list", std::string(), nowhere.get());
    if (!started.process) return run;
    HANDLE process = started.process.get();
    // The loop ends only when the process exits, so `seconds` covers its whole run.
    while (!WaitOnePoll(process)) {
        if (Now() - start > limitSeconds) {
            run.overLimit = true;
            EndProcess(process);
            return run;
        }
    }
    run.seconds = Now() - start;
    run.finished = true;
    return run;
}

ChildOutput RunSelf(const std::string& arguments, double limitSeconds) {
    ChildOutput output;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return output;
    const UniqueKernelHandle reader(readEnd);
    UniqueKernelHandle writer(writeEnd);
    // The read end is made non-inheritable, so the child gets only the writing end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    char self[MAX_PATH] = {};
    // The path of this executable, so the same binary runs again with `arguments`.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const Started started =
        Start("\"" + std::string(self) + "\" " + arguments, std::string(), writer.get());
    writer.reset();  // the child holds the only writing end now
    if (!started.process) return output;
    HANDLE process = started.process.get();

    double lastNews = Now();
    for (;;) {
        DWORD available = 0;
        // Peeking never blocks. ReadFile then asks for no more than is available, so it returns at
        // once.
        if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available) {
            std::string chunk(available, '\0');
            DWORD read = 0;
            if (ReadFile(readEnd, chunk.data(), available, &read, nullptr)) {
                output.text.append(chunk, 0, read);
                // Only a chunk that holds a newline restarts the deadline; a partial line does
                // not.
                if (chunk.find('\n') != std::string::npos) lastNews = Now();
            }
            // Output is drained before exit is checked, so no text is lost to the exit check.
            continue;
        }
        // Exit is checked only once the pipe is empty. The second peek catches bytes that arrived
        // in between.
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
            // Whatever it wrote last is in the pipe already.
            if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available)
                continue;
            output.finished = true;
            return output;
        }
        if (Now() - lastNews > limitSeconds) {
            EndProcess(process);
            return output;
        }
        // The result is ignored: exit is noticed by the check above once the pipe has been
        // drained.
        WaitOnePoll(process);
    }
}
