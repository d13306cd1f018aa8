/*
 * Rebuilds the inventory behind a progress dialog, which runs PrepareScanDialog and then
 * InventoryScan. The scan reads every uninstall key under the local machine branch into the
 * scanned entries. It then copies each listable entry, with its icon, into the listed entries and
 * the program list. Last come the totals line and the earlier selection.
 */
#include "inventory/inventory_scan.h"

#include <commctrl.h>
#include <objbase.h>

#include "inventory/program_list.h"
#include "inventory/scan_progress_dialog.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/language_text.h"

namespace {

// COM for the worker thread, for as long as the scan runs.
class ComApartment {
public:
    // CoUninitialize runs only when CoInitialize succeeded. S_FALSE counts as success and needs
    // the same balancing call.
    ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

// Keeps a window from taking input for the lifetime of the object.
class InputBlock {
public:
    // EnableWindow returns zero when the window was enabled before. Only such a window is
    // remembered and enabled again, so one that was already disabled stays disabled.
    explicit InputBlock(HWND window) : window_(window && EnableWindow(window, FALSE) == 0 ? window : nullptr) {}
    ~InputBlock() {
        if (window_) EnableWindow(window_, TRUE);
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    HWND window_;
};

// Entries are read only after the enumeration has finished, in the order their subkeys were
// reported.
void ReadAllEntries(UninstallEntries& entries) {
    entries.clear();
    std::vector<std::string> paths;
    EnumerateSubkeys(SystemKeyStore(), kLocalMachine, kUninstallBranch,
                     [&](RootKey, const std::string& branch, const std::string& name) {
                         paths.push_back(branch + "\\" + name);
                         return true;
                     });
    for (const std::string& path : paths) entries.push_back(ReadUninstallEntry(SystemKeyStore(), path));
}

void SelectAtSameIndex(HWND list, int remembered) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    // The index is clamped to the shortened list: with 7 remembered and 5 items left, item 4 is
    // selected. An empty list or a negative remembered index selects nothing.
    const int index = remembered > count - 1 ? count - 1 : remembered;
    if (index < 0) return;
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
    SendMessageA(list, LVM_ENSUREVISIBLE, index, FALSE);
}

}  // namespace

void RunInventoryScan(const InventoryLists& lists) {
    HWND owner = GetActiveWindow();
    // Without the main window as owner (it may be minimised or hidden), the
    // modal dialog would leave it enabled.
    InputBlock block(owner == lists.mainWindow ? nullptr : lists.mainWindow);
    ScanProgressDialog dialog([&](ScanProgressDialog& d) { PrepareScanDialog(lists, d); },
                              [&](ScanProgressDialog& d) { InventoryScan(lists, d); });
    dialog.Run(owner);
}

void PrepareScanDialog(const InventoryLists&, ScanProgressDialog& dialog) {
    dialog.SetStatusText(GetText("_thdwaitwhilerefreshinfo"));
    dialog.SetButtonText(GetText("_thdStop"));
    dialog.SetCaptionText(GetText("_thdWaiting"));
    // The Cancel button is disabled and hidden, so the scan always runs to its end.
    HWND stop = GetDlgItem(dialog.Handle(), IDCANCEL);
    EnableWindow(stop, FALSE);
    ShowWindow(stop, SW_HIDE);
}

void InventoryScan(const InventoryLists& lists, ScanProgressDialog& dialog) {
    ComApartment com;
    UninstallEntries& scanned = *lists.scannedEntries;
    UninstallEntries& listed = *lists.listedEntries;
    HWND list = lists.programList;
    HWND progress = dialog.ProgressBar();

    ReadAllEntries(scanned);

    listed.clear();
    const auto total = static_cast<WORD>(scanned.size());  // the bar's range is 16 bits
    SendMessageA(progress, PBM_SETRANGE, 0, MAKELPARAM(0, total));
    SendMessageA(progress, PBM_SETPOS, 0, 0);
    // Read before the items are deleted, since the deletion clears the selection.
    const int remembered = SelectedItem(list);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);

    const auto large = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    const auto small = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    for (size_t i = 0; i < scanned.size(); ++i) {
        SendMessageA(progress, PBM_SETPOS, i, 0);
        // Unlistable entries stay only in the scanned sequence, so its indices do not match the
        // list's.
        if (!IsListable(scanned[i])) continue;
        // A copy: the scanned entry keeps no icon path.
        UninstallEntry entry = scanned[i];
        entry.iconPath = ResolveIconSource(entry);
        const int image = LoadEntryIcon(entry.iconPath, large, small);
        // The element goes in first: handlers reached by the insertion see it.
        listed.push_back(std::move(entry));
        AppendListItem(list, listed.back(), image);
    }

    // Counted from the control, which holds the items appended in the loop.
    const long count = static_cast<long>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    const std::string totals = FormatText(GetText("_TotalTextFormat"), count);
    SendDlgItemMessageA(lists.mainWindow, IDC_HINT_LABEL, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(totals.c_str()));

    SelectAtSameIndex(list, remembered);

    // FALSE asks for the high limit, so the bar ends full.
    const LRESULT upper = SendMessageA(progress, PBM_GETRANGE, FALSE, 0);
    SendMessageA(progress, PBM_SETPOS, upper, 0);
    dialog.SetStatusText(GetText("_thdcompleted"));
}
