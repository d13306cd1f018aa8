/*
 * Carries out the program list's commands on the selected entry. The list view's items and the
 * `listedEntries` vector are kept at the same indexes. Each action reads the selection from the
 * list view, checks it against the vector's size, and uses the element at that index.
 * LaunchUninstaller runs its UninstallString and rescans. RemoveFromList deletes its key below the
 * local-machine root and drops element and item together. JumpToRegistry hands its key path to the
 * editor navigator. ShowEntryMenu builds a popup menu, waits for the choice and dispatches it to
 * these, to a rescan or to a view change.
 */
#include "actions/entry_actions.h"

#include <commctrl.h>

#include <vector>

#include "actions/regedit_navigator.h"
#include "actions/registry.h"
#include "actions/view_mode.h"
#include "framework/unique_handle.h"
#include "inventory/program_list.h"
#include "settings/language_table.h"
#include "settings/language_text.h"

namespace {

// Menu ids. TrackPopupMenu with TPM_RETURNCMD returns one of these, or 0 when the menu is
// dismissed; 0 falls to the switch's default.
enum EntryCommand : UINT {
    kUninstall = 1,
    kRemove = 2,
    kJumpToRegistry = 3,
    kRefresh = 4,
    kListView = 5,
    kIconView = 6,
};

constexpr UINT kNoticeStyle = MB_OK | MB_ICONINFORMATION;
// With this style Ask returns IDOK or IDCANCEL; RemoveFromList goes on only on IDOK.
constexpr UINT kQuestionStyle = MB_OKCANCEL | MB_ICONINFORMATION;
// First buffer size for ItemText, doubled until the text fits.
constexpr int kItemTextStartSize = 256;

// Message box titled with the application's name; returns the button pressed.
int Ask(HWND owner, const std::string& text, UINT style) {
    return MessageBoxA(owner, text.c_str(), GetText("_AppName").c_str(), style);
}

// The selected index when it addresses an entry. Without a selection the
// user is told so; an index without an entry does nothing.
bool SelectedEntry(const InventoryLists& lists, int& index) {
    index = SelectedItem(lists.programList);
    if (index < 0) {
        Ask(lists.mainWindow, GetText("_NoItemBeSelected"), kNoticeStyle);
        return false;
    }
    // An index past the vector's end returns false without a message, so the caller just stops.
    return index < static_cast<int>(lists.listedEntries->size());
}

// The item's text in full, however long.
std::string ItemText(HWND list, int index) {
    std::vector<char> buffer;
    int length = 0;
    // LVM_GETITEMTEXTA returns the characters copied, at most size - 1, so a result of exactly
    // size - 1 may be cut short and the buffer doubles. Example: a 300-character text gives 255
    // with 256, then 300 with 512, and the loop ends.
    for (int size = kItemTextStartSize;; size *= 2) {
        buffer.assign(size, '\0');
        LVITEMA item = {};
        item.pszText = buffer.data();
        item.cchTextMax = size;
        length = static_cast<int>(
            SendMessageA(list, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item)));
        if (length < size - 1) break;
    }
    // The returned length excludes the terminator, so the string holds just the characters.
    return std::string(buffer.data(), length);
}

// Any status other than success from Open counts as absent, whatever the reason it failed.
bool KeyExists(const std::string& keyPath) {
    KeyStore& store = SystemKeyStore();
    KeyStore::Key key = 0;
    if (store.Open(kLocalMachine, keyPath, key) != kRegistryOk) return false;
    store.Close(key);
    return true;
}

// Appends a text item captioned with the language table's text for `key`; `flags` adds MF_GRAYED
// or MF_CHECKED.
void AddItem(HMENU menu, UINT command, const char* key, UINT flags = 0) {
    AppendMenuA(menu, MF_STRING | flags, command, GetText(key).c_str());
}

}  // namespace

void LaunchUninstaller(const InventoryLists& lists) {
    int index = -1;
    if (!SelectedEntry(lists, index)) return;
    const auto& values = (*lists.listedEntries)[index].values;
    // A missing UninstallString leaves the command empty; whether or not anything starts, the
    // rescan still runs.
    const auto found = values.find("UninstallString");
    // Exactly as stored: the platform finds the program in the command line.
    std::string command = found == values.end() ? std::string() : found->second;

    // The window is minimised before the start and restored only after the rescan, whether or not
    // the start succeeded.
    ShowWindow(lists.mainWindow, SW_MINIMIZE);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // Both handles close when this block ends, after the wait. The wait blocks this thread and
        // pumps no messages until the uninstaller exits.
        UniqueKernelHandle processHandle(process.hProcess), thread(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    // The scan rebuilds the entries, so the list shows what the uninstaller left.
    RunInventoryScan(lists);
    ShowWindow(lists.mainWindow, SW_RESTORE);
}

void RemoveFromList(const InventoryLists& lists) {
    const int index = SelectedItem(lists.programList);
    if (index < 0) {
        Ask(lists.mainWindow, GetText("_NoItemBeSelected"), kNoticeStyle);
        return;
    }
    // The question quotes the item as the list shows it.
    const std::string question =
        FormatText(GetText("_ConfirmRemove"), ItemText(lists.programList, index));
    if (Ask(lists.mainWindow, question, kQuestionStyle) != IDOK) return;

    UninstallEntries& entries = *lists.listedEntries;
    // Checked after the dialog, against the vector as it is when the user has answered.
    if (index >= static_cast<int>(entries.size())) return;
    const std::string keyPath = entries[index].keyPath;
    // A key someone else deleted since the scan counts as removed; one that
    // is still there (no write access) keeps its item.
    if (!DeleteRegistryKey(RootKeyName(kLocalMachine) + "\\" + keyPath) && KeyExists(keyPath)) {
        Ask(lists.mainWindow, GetText("_RemoveFailed"), kNoticeStyle);
        return;
    }
    // Element first, then item: handlers reached by the deletion see both aligned.
    entries.erase(entries.begin() + index);
    SendMessageA(lists.programList, LVM_DELETEITEM, index, 0);
}

void JumpToRegistry(const InventoryLists& lists) {
    const int index = SelectedItem(lists.programList);
    // Unlike the other actions, this one returns silently when nothing is selected.
    if (index < 0 || index >= static_cast<int>(lists.listedEntries->size())) return;
    std::string path = "HKEY_LOCAL_MACHINE\\" + (*lists.listedEntries)[index].keyPath;
    // One trailing backslash of the stored key path is dropped. Example: "Software\X\" gives
    // "HKEY_LOCAL_MACHINE\Software\X".
    if (!path.empty() && path.back() == '\\') path.pop_back();
    RegeditNavigator(path, "");
}

void ShowEntryMenu(const InventoryLists& lists) {
    // Read before the menu is built: items that need a selection are greyed without one, and the
    // current view gets the check.
    const bool selected = SelectedItem(lists.programList) >= 0;
    const bool iconView = IsIconView(lists.programList);
    const UINT needsSelection = selected ? 0 : MF_GRAYED;

    UniqueMenu view(CreatePopupMenu());
    UniqueMenu menu(CreatePopupMenu());
    // If either menu could not be created, no menu shows.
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
    // Uninstall is shown as the default item, in bold.
    SetMenuDefaultItem(menu.get(), kUninstall, FALSE);

    // The menu opens at the pointer, whichever way it was asked for.
    POINT cursor = {};
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND, so the
    // choice is handled here, after the menu has closed.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                         cursor.x, cursor.y, 0, lists.mainWindow, nullptr));
    switch (chosen) {
        case kUninstall: LaunchUninstaller(lists); break;
        case kRemove: RemoveFromList(lists); break;
        case kJumpToRegistry: JumpToRegistry(lists); break;
        case kRefresh: RunInventoryScan(lists); break;
        case kListView: SetListView(lists.programList); break;
        case kIconView: SetIconView(lists.programList); break;
        default: break;
    }
}
