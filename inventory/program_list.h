#pragma once
// Icons and items of the program list.

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "inventory/uninstall_entry.h"

// Index of the default icon, which both image lists hold first.
constexpr int kDefaultIconIndex = 0;

// Looks up the large and small icon of the file named by the icon source
// (macros and environment references expanded for the lookup only) and
// appends them to the two image lists. Returns the new index, or the
// default icon's when either lookup fails.
int LoadEntryIcon(const std::string& iconSource, HIMAGELIST largeIcons, HIMAGELIST smallIcons);

// The index of the first selected item, or -1.
int SelectedItem(HWND list);

// Appends the entry's item, with its display name and image, to the list.
void AppendListItem(HWND list, const UninstallEntry& entry, int imageIndex);
