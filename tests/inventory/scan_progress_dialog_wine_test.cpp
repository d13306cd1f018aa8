// The scan's progress dialog with the real progress bar: its range holds any
// number of registrations, beyond the 16 bits of the bar's classic range; and
// when it first shows.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "resources/resource_ids.h"
#include "views/scan_progress_dialog.h"

namespace {

TEST(ScanProgressDialog, RangeAndPositionGoBeyond65535) {
    constexpr size_t kTotal = 70000;
    PBRANGE range = {};
    LRESULT position = 0, filled = 0;
    ScanProgressDialog dialog(
        [&](ScanProgressDialog& progress) {
            const HWND bar = GetDlgItem(progress.Handle(), IDC_SCAN_PROGRESS);
            progress.SetProgressRange(kTotal);
            SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
            progress.SetProgressPosition(kTotal - 1);
            position = SendMessageA(bar, PBM_GETPOS, 0, 0);
            progress.FillProgress();
            filled = SendMessageA(bar, PBM_GETPOS, 0, 0);
        },
        nullptr);
    dialog.Run(nullptr);
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, static_cast<int>(kTotal));
    EXPECT_EQ(position, static_cast<LRESULT>(kTotal - 1));
    EXPECT_EQ(filled, static_cast<LRESULT>(kTotal));
}

// With a quiet time the dialog is made only when its work outlasts it; without
// one it shows as soon as its queue runs dry, however short the work. Either
// way the work's tasks run on the calling thread, in the order posted, also
// those posted before the dialog was made.
TEST(ScanProgressDialog, ShowsOnlyWhenTheWorkOutlastsItsQuietTime) {
    const struct {
        const char* name;
        DWORD quietMs;
        DWORD workMs;
        bool made;
    } cases[] = {
        {"quick work in a quiet time", 2000, 0, false},
        {"long work in a quiet time", 100, 1500, true},
        {"quick work with no quiet time", 0, 300, true},
    };
    for (const auto& c : cases) {
        constexpr int kTasks = 6;
        const DWORD thread = GetCurrentThreadId();
        std::vector<int> ran;
        bool made = false, shown = false, onThread = true;
        ScanProgressDialog dialog(
            nullptr,
            [&](ScanProgressDialog& progress) {
                for (int task = 0; task < kTasks; ++task) {
                    // Half before the quiet time is up, half after.
                    if (task == kTasks / 2) Sleep(c.workMs);
                    progress.Post([&, task] {
                        ran.push_back(task);
                        onThread = onThread && GetCurrentThreadId() == thread;
                    });
                }
                // The last task before the end.
                progress.Post([&] {
                    made = progress.Handle() != nullptr;
                    shown = made && IsWindowVisible(progress.Handle());
                });
            },
            c.quietMs);
        dialog.Run(nullptr);
        EXPECT_EQ(made, c.made) << c.name;
        EXPECT_EQ(shown, c.made) << c.name;
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5})) << c.name;
        EXPECT_TRUE(onThread) << c.name;
        EXPECT_EQ(dialog.Handle(), nullptr) << c.name;
    }
}

}  // namespace
