// Measures the inventory scan as the program runs it against a bare loop that
// does the same registry reads and icon lookups without any window.
//
//   scan_bench.exe N [path\to\Uninstaller.exe]
//
// Fills the Uninstall branch with N listable registrations (8 string values
// each, half with a DisplayIcon), then prints one line of figures. Meant for a
// throwaway Wine prefix: it replaces the whole branch.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <psapi.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "framework/unique_handle.h"
#include "inventory/entry_icon.h"
#include "inventory/inventory_scan.h"
#include "inventory/program_search.h"
#include "inventory/registration_reader.h"
#include "inventory/uninstall_entry.h"
#include "registry/system_key_store.h"
#include "resources/resource_ids.h"
#include "settings/path_macros.h"

namespace {

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void SetString(HKEY key, const char* name, const std::string& value) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void FillBranch(int count) {
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallBranch);
    HKEY branch = nullptr;
    RegCreateKeyA(HKEY_LOCAL_MACHINE, kUninstallBranch, &branch);
    UniqueRegKey branchKey(branch);
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    for (int i = 0; i < count; ++i) {
        char name[32];
        wsprintfA(name, "BenchApp%05d", i);
        HKEY key = nullptr;
        RegCreateKeyA(branch, name, &key);
        UniqueRegKey entry(key);
        SetString(key, "DisplayName", std::string("Benchmark Application ") + name);
        SetString(key, "UninstallString", std::string(windows) + "\\notepad.exe /uninstall " + name);
        SetString(key, "DisplayVersion", "1.2.3");
        SetString(key, "Publisher", "Bench Publisher Ltd.");
        SetString(key, "InstallLocation", std::string("C:\\Program Files\\Bench\\") + name);
        SetString(key, "URLInfoAbout", "https://bench.example.org/");
        SetString(key, "Comments", "A registration made by the benchmark");
        // Half point at a real file for their icon, half use the command's program.
        SetString(key, i % 2 ? "DisplayIcon" : "HelpLink",
                  i % 2 ? std::string(windows) + "\\regedit.exe,0" : "https://bench.example.org/help");
    }
}

// The same registry reads and icon lookups as a scan, without windows.
int FloorLoop(HIMAGELIST large, HIMAGELIST small) {
    UninstallEntries entries;
    ReadRegistrations(SystemKeyStore(), UninstallSources(false),
                      {nullptr, [&](UninstallEntry&& entry, std::size_t) {
                           entries.push_back(std::move(entry));
                       }});
    const PathExpander expander(SystemMacroPlatform());
    int listed = 0;
    for (UninstallEntry& entry : entries) {
        if (!IsListable(entry)) continue;
        ++listed;
        const std::string path =
            ResolveEntryIcon(entry, [&](const std::string& t) { return expander.Expand(t); },
                             SystemProgramSearch())
                .path;
        SHFILEINFOA big = {}, little = {};
        if (SHGetFileInfoA(path.c_str(), 0, &big, sizeof big, SHGFI_ICON | SHGFI_LARGEICON)) {
            ImageList_ReplaceIcon(large, -1, big.hIcon);
            DestroyIcon(big.hIcon);
        }
        if (SHGetFileInfoA(path.c_str(), 0, &little, sizeof little, SHGFI_ICON | SHGFI_SMALLICON)) {
            ImageList_ReplaceIcon(small, -1, little.hIcon);
            DestroyIcon(little.hIcon);
        }
    }
    return listed;
}

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

struct ShownWindow {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindShownMain(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<ShownWindow*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search.process || !IsWindowVisible(window) ||
        !GetDlgItem(window, IDC_PROGRAM_LIST))
        return TRUE;
    search.found = window;
    return FALSE;
}

// A started process with its handles; empty when it did not start.
struct Started {
    UniqueKernelHandle process, thread;
    DWORD id = 0;
};

// With `output`, the process writes its standard output and error there.
Started Start(std::string command, HANDLE output = nullptr) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (output) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output;
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                        nullptr, &startup, &process))
        return {};
    return {UniqueKernelHandle(process.hProcess), UniqueKernelHandle(process.hThread),
            process.dwProcessId};
}

// Seconds from starting the program to its main window being shown.
double StartToWindow(const std::string& program) {
    const double start = Now();
    const Started process = Start("\"" + program + "\"");
    if (!process.process) return -1;
    ShownWindow search{process.id, nullptr};
    double elapsed = -1;
    for (int i = 0; i < 6000 && !search.found; ++i) {
        EnumWindows(FindShownMain, reinterpret_cast<LPARAM>(&search));
        if (search.found) elapsed = Now() - start;
        else Sleep(5);
    }
    if (search.found) SendMessageA(search.found, WM_COMMAND, IDCANCEL, 0);
    if (WaitForSingleObject(process.process.get(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.process.get(), 1);
    return elapsed;
}

// Seconds the system's own uninstaller takes to list the same registrations.
double PeerListing() {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const UniqueKernelHandle nowhere(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited,
                                                 OPEN_EXISTING, 0, nullptr));
    const double start = Now();
    const Started process = Start("uninstaller.exe --list", nowhere.get());
    if (!process.process) return -1;
    WaitForSingleObject(process.process.get(), INFINITE);
    return Now() - start;
}

// A main window of the program's own kind, run in this process.
class BenchDialog : public MainDialog {};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    CoInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    FillBranch(count);

    HIMAGELIST large = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 0);
    HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 0);
    double start = Now();
    const int floorListed = FloorLoop(large, small);
    double floor = Now() - start;

    // The first scan runs while the main window initialises, still hidden.
    MessageLoop loop;
    BenchDialog dialog;
    start = Now();
    if (!dialog.CreateModeless(IDD_MAIN_DIALOG, nullptr)) {
        std::printf("the main window could not be made\n");
        return 1;
    }
    const double firstScan = Now() - start;
    const int listed = static_cast<int>(SendMessageA(dialog.ProgramList(), LVM_GETITEMCOUNT, 0, 0));

    ShowWindow(dialog.Handle(), SW_SHOW);
    UpdateWindow(dialog.Handle());
    start = Now();
    ScanInventory(dialog.Inventory());
    const double refresh = Now() - start;

    // Again after the scans, with every cache as warm as theirs were.
    start = Now();
    FloorLoop(large, small);
    const double floorAgain = Now() - start;
    std::fprintf(stderr, "floor before %.3f after %.3f\n", floor, floorAgain);
    floor = std::min(floor, floorAgain);
    ImageList_Destroy(large);
    ImageList_Destroy(small);

    const double startup = argc > 2 ? StartToWindow(argv[2]) : -1;
    const double peer = PeerListing();
    std::printf("%6d %6d %6d %9.3f %10.3f %6.2f %9.3f %6.2f %9.1f %8.3f %8.3f\n", count, listed,
                floorListed, floor, firstScan, firstScan / floor, refresh, refresh / floor,
                PeakMegabytes(), peer, startup);
    DestroyWindow(dialog.Handle());
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallBranch);
    return 0;
}
