/*
 * Builds the program list's context menu from the list's current state and runs the command chosen
 * in it. Items that act on one entry are greyed without a selection. The view submenu checks the
 * current mode, and the system-components item shows the list's setting. The menu is tracked until
 * it closes, and the returned id goes to the action functions or to the list's own setters.
 * KeyboardMenuPoint gives the opening point for the keyboard, taken from the selected item's
 * rectangle.
 */
#include "actions/entry_menu.h"

#include <commctrl.h>

#include "actions/copy_program.h"
#include "actions/jump_to_registry.h"
#include "actions/launch_uninstaller.h"
#include "actions/remove_from_list.h"
#include "actions/save_program_list.h"
#include "framework/unique_handle.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"
#include "views/list_view.h"
#include "views/view_mode.h"

namespace {

// Menu ids start at 1: 0 is what a dismissed menu returns, and it falls to the switch's default.
enum EntryCommand : UINT {
    kUninstall = 1,
    kRemove = 2,
    kJumpToRegistry = 3,
    kRefresh = 4,
    kListView = 5,
    kIconView = 6,
    kDetailsView = 7,
    kCopy = 8,
    kShowSystemComponents = 9,
    kSaveList = 10,
};

void AddItem(HMENU menu, UINT command, const char* key, UINT flags = 0) {
    AppendMenuA(menu, MF_STRING | flags, command, GetText(key).c_str());
}

// MF_UNCHECKED is 0, so an unchecked item gets no extra flag.
UINT Checked(bool checked) { return checked ? MF_CHECKED : MF_UNCHECKED; }

}  // namespace

POINT KeyboardMenuPoint(const ProgramList& list) {
    POINT at = {};
    const int item = SelectedItem(list.Window());
    RECT bounds = {};
    bounds.left = LVIR_BOUNDS;  // what LVM_GETITEMRECT is to measure
    RECT client = {};
    GetClientRect(list.Window(), &client);
    // The item counts as in view only when its rectangle overlaps the client area vertically.
    // Otherwise the point stays (0,0), the client's top-left. Example: client 0..400, item
    // 420..440 fails 420 < 400, so the menu opens at the corner.
    if (item >= 0 &&
        SendMessageA(list.Window(), LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds)) &&
        bounds.bottom > client.top && bounds.top < client.bottom) {
        at = {bounds.left, bounds.bottom};
    }
    // Client coordinates become screen coordinates, which TrackPopupMenu takes.
    ClientToScreen(list.Window(), &at);
    return at;
}

void ShowEntryMenu(ProgramList& list, UninstallJobs& jobs, POINT at) {
    const bool selected = list.SelectedId().has_value();
    const ListViewMode mode = ViewModeOf(list.Window());
    const UINT needsSelection = selected ? 0 : MF_GRAYED;

    UniqueMenu view(CreatePopupMenu());
    UniqueMenu menu(CreatePopupMenu());
    if (!view || !menu) return;
    AddItem(view.get(), kListView, "_almList", Checked(mode == ListViewMode::kList));
    AddItem(view.get(), kIconView, "_almIcon", Checked(mode == ListViewMode::kIcons));
    AddItem(view.get(), kDetailsView, "_almDetails", Checked(mode == ListViewMode::kDetails));

    AddItem(menu.get(), kUninstall, "_almUninstall", needsSelection);
    AddItem(menu.get(), kRemove, "_almRemove", needsSelection);
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AddItem(menu.get(), kJumpToRegistry, "_almJmpToRegistry", needsSelection);
    AddItem(menu.get(), kCopy, "_almCopy", needsSelection);
    // The submenu now belongs to the menu, which destroys it.
    AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view.release()),
                GetText("_almView").c_str());
    // Checked shows the current setting; choosing the item flips it.
    AddItem(menu.get(), kShowSystemComponents, "_almShowSystemComponents",
            Checked(list.ShowSystemComponents()));
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AddItem(menu.get(), kRefresh, "_almRefresh");
    AddItem(menu.get(), kSaveList, "_almSaveListAs");
    SetMenuDefaultItem(menu.get(), kUninstall, FALSE);

    // With TPM_RETURNCMD the chosen id comes back here instead of going to the main window as
    // WM_COMMAND.
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                         at.x, at.y, 0, list.MainWindow(), nullptr));
    switch (chosen) {
        case kUninstall: LaunchUninstaller(list, jobs); break;
        case kRemove: RemoveFromList(list); break;
        case kJumpToRegistry: JumpToRegistry(list); break;
        case kCopy: CopySelectedProgram(list); break;
        case kRefresh: ScanInventory(list); break;
        case kListView: list.SetViewMode(ListViewMode::kList); break;
        case kIconView: list.SetViewMode(ListViewMode::kIcons); break;
        case kDetailsView: list.SetViewMode(ListViewMode::kDetails); break;
        // The setting is read again here and flipped.
        case kShowSystemComponents:
            list.SetShowSystemComponents(!list.ShowSystemComponents());
            break;
        case kSaveList: SaveProgramList(list); break;
        default: break;
    }
}
