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

}  // namespace

FileIcons LoadFileIcons(const IconLocation& location) {
    FileIcons icons;
    // Wine's extraction answers a missing file with a stock icon; Windows'
    // does not. Only an existing file has icons here.
    if (location.path.empty() || !IsExistingFile(location.path)) return icons;
    const char* path = location.path.c_str();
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
