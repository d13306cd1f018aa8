// The scan's progress dialog with the real progress bar: its range holds any
// number of registrations, beyond the 16 bits of the bar's classic range; and
// when it first shows.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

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

// With a quiet time the dialog shows only when its work outlasts it; without
// one it shows as soon as its queue runs dry, however short the work.
TEST(ScanProgressDialog, ShowsOnlyWhenTheWorkOutlastsItsQuietTime) {
    const struct {
        const char* name;
        DWORD quietMs;
        DWORD workMs;
        bool shown;
    } cases[] = {
        {"quick work in a quiet time", 2000, 0, false},
        {"long work in a quiet time", 100, 1500, true},
        {"quick work with no quiet time", 0, 300, true},
    };
    for (const auto& c : cases) {
        bool shown = false;
        ScanProgressDialog dialog(
            nullptr,
            [&](ScanProgressDialog& progress) {
                Sleep(c.workMs);
                // The last task before the end, on the dialog's thread.
                progress.Post([&] { shown = IsWindowVisible(progress.Handle()) != FALSE; });
            },
            c.quietMs);
        dialog.Run(nullptr);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

}  // namespace
