#include "bench/in_process_scan.h"

#include <windows.h>
#include <psapi.h>

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/main_dialog.h"
#include "bench/bench_clock.h"
#include "bench/window_watch.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"
#include "views/program_order.h"

namespace {

constexpr DWORD kPollMs = 5;
constexpr DWORD kSettleMs = 200;

// A main window of the program's own kind, run in this process.
class BenchDialog : public MainDialog {};

// The one place that knows how the program starts a Refresh. Today the scan
// runs behind a modal progress dialog and returns when it is done. When the
// scan's interface changes, start the Refresh here the program's new way; it
// may return before the scan ends, as long as the old list is no longer
// complete or a progress dialog is open by then: the wait that follows ends
// when the list holds every listed entry again and no progress dialog is open.
void StartRefresh(BenchDialog& dialog) { ScanInventory(dialog.Programs()); }

void DispatchPending(HWND dialog) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageA(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Runs the thread's messages until the list holds `expected` items and no
// progress dialog is open.
void WaitForScan(WindowWatch& watch, HWND dialog, int expected) {
    for (;;) {
        DispatchPending(dialog);
        const WindowSnapshot seen = watch.Look(true);
        if (!seen.progressOpen && seen.listedItems == expected) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

// Lets the window paint and the queue run dry before the next timing.
void Settle(HWND dialog) {
    const double until = Now() + kSettleMs / 1000.0;
    while (Now() < until) {
        DispatchPending(dialog);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

int ImageCount(HWND list, int which) {
    const auto images =
        reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, which, 0));
    return images ? ImageList_GetImageCount(images) : -1;
}

// The icons of the items in view are loaded once the list is drawn: until
// every icon asked for has come and been drawn.
void WaitForIcons(BenchDialog& dialog) {
    for (;;) {
        UpdateWindow(dialog.ProgramListWindow());
        DispatchPending(dialog.Handle());
        if (!dialog.Programs().LoadingIcons()) {
            UpdateWindow(dialog.ProgramListWindow());
            DispatchPending(dialog.Handle());
            if (!dialog.Programs().LoadingIcons()) return;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
}

void Report(const char* scan, double seconds, HWND list) {
    std::printf("%s %.4f %d %d %d\n", scan, seconds,
                static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)),
                ImageCount(list, LVSIL_NORMAL), ImageCount(list, LVSIL_SMALL));
    std::fflush(stdout);
}

// Seconds a change of what the list shows takes until the list is drawn
// anew with it.
double TimeRedrawn(BenchDialog& dialog, const std::function<void()>& change) {
    const double start = Now();
    change();
    RedrawWindow(dialog.ProgramListWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return Now() - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A sort by each of two columns, both ways; and a search typed key by key
// and cleared again: the medians of each step, in milliseconds.
void ReportSortAndSearch(BenchDialog& dialog) {
    ProgramList& programs = dialog.Programs();
    std::vector<double> sorts;
    for (int round = 0; round < 3; ++round) {
        for (const Column column : {Column::kName, Column::kSize}) {
            for (const bool descending : {false, true})
                sorts.push_back(TimeRedrawn(dialog, [&] {
                    programs.SetOrder(SortOrder{column, descending});
                }));
        }
    }
    programs.SetOrder(std::nullopt);
    std::vector<double> keystrokes;
    for (int round = 0; round < 3; ++round) {
        std::string typed;
        for (const char key : std::string("editor")) {
            typed += key;
            keystrokes.push_back(TimeRedrawn(dialog, [&] { programs.SetSearch(typed); }));
        }
        keystrokes.push_back(TimeRedrawn(dialog, [&] { programs.SetSearch(""); }));
    }
    std::printf("arrange %.1f %.1f\n", Median(sorts) * 1000, Median(keystrokes) * 1000);
    std::fflush(stdout);
}

}  // namespace

int MeasureInProcessScans(int expected, const std::string& languageFile) {
    CoInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);
    LanguageTable::Instance().SetFile(languageFile);

    MessageLoop loop;
    BenchDialog dialog;
    WindowWatch watch(GetCurrentProcessId());

    // The first scan runs while the main window initialises, still hidden.
    double start = Now();
    if (!dialog.CreateModeless(IDD_MAIN_DIALOG, nullptr)) return 1;
    WaitForScan(watch, dialog.Handle(), expected);
    const double first = Now() - start;
    Report("first", first, dialog.ProgramListWindow());

    // Shown: the items in view ask for their icons.
    start = Now();
    ShowWindow(dialog.Handle(), SW_SHOW);
    WaitForIcons(dialog);
    std::printf("icons %.4f\n", Now() - start);
    std::fflush(stdout);
    Settle(dialog.Handle());

    start = Now();
    StartRefresh(dialog);
    WaitForScan(watch, dialog.Handle(), expected);
    const double refresh = Now() - start;
    WaitForIcons(dialog);
    Report("refresh", refresh, dialog.ProgramListWindow());

    // The list shows before every entry is read whole; the rest comes in
    // while it shows.
    while (dialog.Programs().Completing()) {
        DispatchPending(dialog.Handle());
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("whole %.4f %.1f\n", Now() - start - refresh,
                static_cast<double>(counters.PeakWorkingSetSize) / (1024 * 1024));
    std::fflush(stdout);

    ReportSortAndSearch(dialog);

    DestroyWindow(dialog.Handle());
    DispatchPending(nullptr);
    CoUninitialize();
    return 0;
}
