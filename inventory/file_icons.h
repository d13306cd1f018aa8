#pragma once
// A file's icons as Windows shows them.

#include "framework/unique_handle.h"
#include "inventory/icon_location.h"

struct FileIcons {
    UniqueIcon large;  // the system's large size (32 x 32 pixels)
    UniqueIcon small;  // the system's small size (16 x 16 pixels)
    explicit operator bool() const { return large && small; }
};

// For a location with a product code, the product's icon file as Windows
// Installer records it (ProductIconFile), when that file has an icon of its
// own. Otherwise the icon at the location's index in the file (an icon file,
// or a program or library with icon resources; a negative index is a
// resource id). A file without such an icon shows its type's icon; a missing
// file, a folder or an empty path give none.
FileIcons LoadFileIcons(const IconLocation& location);
