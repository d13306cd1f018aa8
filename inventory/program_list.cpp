/*
 * Turns an icon source into image-list entries and fills the list view. LoadEntryIcon expands the
 * macros, fetches both icon sizes through the shell and appends them to the large and small lists,
 * and AppendListItem adds an item that points at the index it gave.
 */
#include "inventory/program_list.h"

#include <shellapi.h>

#include "framework/unique_handle.h"
#include "settings/path_macros.h"

namespace {

// A failed lookup may leave an invalid handle in the record: only the
// result tells whether the icon is real.
UniqueIcon FileIcon(const std::string& path, UINT sizeFlag) {
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | sizeFlag)) return {};
    return UniqueIcon(info.hIcon);
}

}  // namespace

int LoadEntryIcon(const std::string& iconSource, HIMAGELIST largeIcons, HIMAGELIST smallIcons) {
    const std::string path = SubstituteEnvironmentMacros(SubstituteFolderMacros(iconSource));
    UniqueIcon large = FileIcon(path, SHGFI_LARGEICON);
    // Both sizes must load before either list grows, so a failed lookup never appends to one list
    // alone.
    if (!large) return kDefaultIconIndex;
    UniqueIcon small = FileIcon(path, SHGFI_SMALLICON);
    if (!small) return kDefaultIconIndex;
    const int index = ImageList_ReplaceIcon(largeIcons, -1, large.get());
    if (index < 0) return kDefaultIconIndex;
    ImageList_ReplaceIcon(smallIcons, -1, small.get());
    return index;
}

void AppendListItem(HWND list, const UninstallEntry& entry, int imageIndex) {
    const auto name = entry.values.find("DisplayName");
    std::string text = name == entry.values.end() ? std::string() : name->second;
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // Inserting at the current item count puts the new item at the end of the list.
    item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = text.data();
    item.iImage = imageIndex;
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

// Starting from -1 makes the search begin at the first item.
int SelectedItem(HWND list) {
    return static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}
