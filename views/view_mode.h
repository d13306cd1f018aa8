#pragma once
// The program list's three views: small icons in columns (list), large icons,
// and a report of the programs' details in columns.

#include <windows.h>

enum class ListViewMode { kList, kIcons, kDetails };

void SetViewMode(HWND list, ListViewMode mode);
ListViewMode ViewModeOf(HWND list);
