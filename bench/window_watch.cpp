/*
 * Classifies each top-level window once, by its owning process, class name and controls. Roles and
 * list handles are cached per window, so later looks cost a map lookup per window. Look then
 * queries the main window's lists with timeouts.
 */
#include "bench/window_watch.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "resources/resource_ids.h"

namespace {

// The class name of standard dialog windows.
constexpr char kDialogClass[] = "#32770";
// Bounds each query so a hung target cannot stall a look; a query that times out leaves the
// snapshot default.
constexpr UINT kCountTimeoutMs = 2000;

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

}  // namespace

// Foreign and non-dialog windows are settled at once. A dialog that holds neither control returns
// false, so it is asked about again on the next look.
bool WindowWatch::Classify(HWND window, Role& role) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != processId_) {
        role = Role::kForeign;
        return true;
    }
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, kDialogClass) != 0) {
        role = Role::kOther;
        return true;
    }
    // The list handle is stored here; Look counts its items through it.
    if (HWND list = GetDlgItem(window, IDC_PROGRAM_LIST)) {
        programLists_[window] = list;
        role = Role::kMain;
        return true;
    }
    if (GetDlgItem(window, IDC_SCAN_PROGRESS)) {
        role = Role::kProgress;
        return true;
    }
    return false;
}

WindowSnapshot WindowWatch::Look(bool countHidden) {
    WindowSnapshot seen;
    // While the main window stays hidden nothing else matters: one call.
    if (lastMain_ && !countHidden && !IsWindowVisible(lastMain_)) {
        seen.mainWindow = lastMain_;
        return seen;
    }
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        Role role;
        const auto known = roles_.find(window);
        if (known != roles_.end()) {
            role = known->second;
        } else if (Classify(window, role)) {
            roles_.emplace(window, role);
        } else {
            continue;
        }
        // If several windows hold the program list, the last one enumerated is used.
        if (role == Role::kMain) seen.mainWindow = window;
        if (role == Role::kProgress) seen.progressOpen = true;
    }
    // Null when no main window was found, so the next look enumerates in full.
    lastMain_ = seen.mainWindow;
    if (!seen.mainWindow) return seen;
    seen.mainVisible = IsWindowVisible(seen.mainWindow) != FALSE;
    if ((seen.mainVisible || countHidden) && !seen.progressOpen) {
        DWORD_PTR count = 0;
        if (SendMessageTimeoutA(programLists_[seen.mainWindow], LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL,
                                kCountTimeoutMs, &count))
            seen.listedItems = static_cast<int>(count);
        // Starts at -1, so a failed query leaves "none selected".
        DWORD_PTR selected = static_cast<DWORD_PTR>(-1), rows = 0;
        HWND list = programLists_[seen.mainWindow];
        if (SendMessageTimeoutA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED,
                                SMTO_NORMAL, kCountTimeoutMs, &selected))
            seen.selectedItem = static_cast<int>(selected);
        // Asked for until found: a dialog still being made has only some of
        // its controls.
        HWND& details = detailsLists_[seen.mainWindow];
        // Stays null until the control exists. A query sent to a null handle fails, so detailsRows
        // stays 0.
        if (!details) details = GetDlgItem(seen.mainWindow, IDC_DETAILS_LIST);
        if (SendMessageTimeoutA(details, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kCountTimeoutMs,
                                &rows))
            seen.detailsRows = static_cast<int>(rows);
    }
    return seen;
}
