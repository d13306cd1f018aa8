#include "bench/in_process_scan.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>

#include "app/main_dialog.h"
#include "bench/bench_clock.h"
#include "bench/window_watch.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"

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

// The list is ready before its icons: they are loaded afterwards, in the
// background. The image lists are counted once every icon has come.
void WaitForIcons(BenchDialog& dialog) {
    while (dialog.Programs().LoadingIcons()) Settle(dialog.Handle());
    Settle(dialog.Handle());
}

void Report(const char* scan, double seconds, HWND list) {
    std::printf("%s %.4f %d %d %d\n", scan, seconds,
                static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)),
                ImageCount(list, LVSIL_NORMAL), ImageCount(list, LVSIL_SMALL));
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
    WaitForIcons(dialog);
    std::fprintf(stderr, "first scan's icons all shown after %.3f s\n", Now() - start);
    Report("first", first, dialog.ProgramListWindow());

    ShowWindow(dialog.Handle(), SW_SHOW);
    UpdateWindow(dialog.Handle());
    Settle(dialog.Handle());

    start = Now();
    StartRefresh(dialog);
    WaitForScan(watch, dialog.Handle(), expected);
    const double refresh = Now() - start;
    WaitForIcons(dialog);
    Report("refresh", refresh, dialog.ProgramListWindow());

    DestroyWindow(dialog.Handle());
    DispatchPending(nullptr);
    CoUninitialize();
    return 0;
}
