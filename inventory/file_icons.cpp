#include "inventory/file_icons.h"

#include <shellapi.h>

#include "framework/existing_file.h"

namespace {

// A failed lookup may leave an invalid handle in the record: only the result
// tells whether the icon is real.
UniqueIcon ShellIcon(const char* path, UINT sizeFlag) {
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_ICON | sizeFlag)) return {};
    return UniqueIcon(info.hIcon);
}

// The file's own icon at the index, of that size; none when it has none.
UniqueIcon IconOfSize(const char* path, int index, int size) {
    HICON icon = nullptr;
    UINT id = 0;
    const UINT found = PrivateExtractIconsA(path, index, size, size, &icon, &id, 1, 0);
    // 0xFFFFFFFF: no such file; 0: no such icon.
    if (found == 0 || found == 0xFFFFFFFF) return {};
    return UniqueIcon(icon);
}

}  // namespace

FileIcons LoadFileIcons(const IconLocation& location, IconSizes sizes) {
    FileIcons icons;
    // Wine's extraction answers a missing file with a stock icon; Windows'
    // does not. Only an existing file has icons here.
    if (location.path.empty() || !IsExistingFile(location.path)) return icons;
    const char* path = location.path.c_str();
    if (sizes.large > 0 && sizes.small > 0) {
        icons.large = IconOfSize(path, location.index, sizes.large);
        if (icons.large) icons.small = IconOfSize(path, location.index, sizes.small);
        if (icons) return icons;
        icons = {};
    }
    // One call gives both sizes, from the file's own images.
    HICON large = nullptr, small = nullptr;
    if (ExtractIconExA(path, location.index, &large, &small, 1) > 0) {
        icons.large.reset(large);
        icons.small.reset(small);
        if (icons) return icons;
    }
    icons = {};
    icons.large = ShellIcon(path, SHGFI_LARGEICON);
    if (icons.large) icons.small = ShellIcon(path, SHGFI_SMALLICON);
    return icons;
}
