#include "actions/entry_menu.h"

#include "actions/jump_to_registry.h"
#include "actions/launch_uninstaller.h"
#include "actions/remove_from_list.h"
#include "framework/unique_handle.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"
#include "views/view_mode.h"

namespace {

enum EntryCommand : UINT {
    kUninstall = 1,
    kRemove = 2,
    kJumpToRegistry = 3,
    kRefresh = 4,
    kListView = 5,
    kIconView = 6,
};

void AddItem(HMENU menu, UINT command, const char* key, UINT flags = 0) {
    AppendMenuA(menu, MF_STRING | flags, command, GetText(key).c_str());
}

}  // namespace

void ShowEntryMenu(ProgramList& list, UninstallJobs& jobs) {
    const bool selected = list.SelectedId().has_value();
    const bool iconView = IsIconView(list.Window());
    const UINT needsSelection = selected ? 0 : MF_GRAYED;

    UniqueMenu view(CreatePopupMenu());
    UniqueMenu menu(CreatePopupMenu());
    if (!view || !menu) return;
    AddItem(view.get(), kListView, "_almList", iconView ? 0 : MF_CHECKED);
    AddItem(view.get(), kIconView, "_almIcon", iconView ? MF_CHECKED : 0);

    AddItem(menu.get(), kUninstall, "_almUninstall", needsSelection);
    AddItem(menu.get(), kRemove, "_almRemove", needsSelection);
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AddItem(menu.get(), kJumpToRegistry, "_almJmpToRegistry", needsSelection);
    // The submenu now belongs to the menu, which destroys it.
    AppendMenuA(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view.release()),
                GetText("_almView").c_str());
    AppendMenuA(menu.get(), MF_SEPARATOR, 0, nullptr);
    AddItem(menu.get(), kRefresh, "_almRefresh");
    SetMenuDefaultItem(menu.get(), kUninstall, FALSE);

    POINT cursor = {};
    GetCursorPos(&cursor);
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                         cursor.x, cursor.y, 0, list.MainWindow(), nullptr));
    switch (chosen) {
        case kUninstall: LaunchUninstaller(list, jobs); break;
        case kRemove: RemoveFromList(list); break;
        case kJumpToRegistry: JumpToRegistry(list); break;
        case kRefresh: ScanInventory(list); break;
        case kListView: SetListView(list.Window()); break;
        case kIconView: SetIconView(list.Window()); break;
        default: break;
    }
}
