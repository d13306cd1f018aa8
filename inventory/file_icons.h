#pragma once
// A file's icons as Windows shows them.

#include "framework/unique_handle.h"
#include "inventory/icon_location.h"

struct FileIcons {
    UniqueIcon large;  // the large size asked for (the system's: 32 x 32 at 100 %)
    UniqueIcon small;  // the small size asked for (the system's: 16 x 16 at 100 %)
    explicit operator bool() const { return large && small; }
};

// The sizes, in pixels, of the large and the small icon; 0 for the system's.
struct IconSizes {
    int large = 0;
    int small = 0;
};
constexpr bool operator==(const IconSizes& a, const IconSizes& b) {
    return a.large == b.large && a.small == b.small;
}

// For a location with a product code, the product's icon file as Windows
// Installer records it (ProductIconFile), when that file has an icon of its
// own. Otherwise the icon at the location's index in the file (an icon file,
// or a program or library with icon resources; a negative index is a
// resource id). Each size comes from the file's own image of that size where
// it has one. A file without such an icon shows its type's icon; a missing
// file, a folder or an empty path give none.
FileIcons LoadFileIcons(const IconLocation& location, IconSizes sizes = {});
