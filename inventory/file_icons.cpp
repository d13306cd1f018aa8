#include "inventory/file_icons.h"

#include <shellapi.h>

#include <utility>

#include "framework/existing_file.h"
#include "framework/system_library.h"
#include "inventory/product_icon.h"

namespace {

// A failed lookup may leave an invalid handle in the record: only the result
// tells whether the icon is real.
UniqueIcon ShellIcon(const char* path, UINT sizeFlag) {
    static const auto getFileInfo =
        LateSystemExport<decltype(&SHGetFileInfoA)>("shell32.dll", "SHGetFileInfoA");
    SHFILEINFOA info = {};
    if (!getFileInfo || !getFileInfo(path, 0, &info, sizeof info, SHGFI_ICON | sizeFlag)) return {};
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

// The file's own images at the index, of the sizes asked for (the system's:
// both from one call); none when it has no such icon.
FileIcons OwnIcons(const char* path, int index, IconSizes sizes) {
    FileIcons icons;
    if (sizes.large > 0 && sizes.small > 0) {
        icons.large = IconOfSize(path, index, sizes.large);
        if (icons.large) icons.small = IconOfSize(path, index, sizes.small);
        return icons ? std::move(icons) : FileIcons();
    }
    static const auto extractIcons =
        LateSystemExport<decltype(&ExtractIconExA)>("shell32.dll", "ExtractIconExA");
    HICON large = nullptr, small = nullptr;
    if (extractIcons && extractIcons(path, index, &large, &small, 1) > 0) {
        icons.large.reset(large);
        icons.small.reset(small);
    }
    return icons ? std::move(icons) : FileIcons();
}

}  // namespace

FileIcons LoadFileIcons(const IconLocation& location, IconSizes sizes) {
    // The product's icon file shows its own image, or the location's path is
    // used as for any other registration.
    if (!location.productCode.empty()) {
        const std::string productIcon = ProductIconFile(location.productCode);
        if (!productIcon.empty()) {
            if (FileIcons icons = OwnIcons(productIcon.c_str(), 0, sizes)) return icons;
        }
    }
    // Wine's extraction answers a missing file with a stock icon; Windows'
    // does not. Only an existing file has icons here.
    if (location.path.empty() || !IsExistingFile(location.path)) return {};
    const char* path = location.path.c_str();
    if (FileIcons icons = OwnIcons(path, location.index, sizes)) return icons;
    FileIcons icons;
    icons.large = ShellIcon(path, SHGFI_LARGEICON);
    if (icons.large) icons.small = ShellIcon(path, SHGFI_SMALLICON);
    return icons;
}
