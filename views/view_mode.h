#pragma once
// The program list's two views: large icons, or small icons in columns.

#include <windows.h>

void SetListView(HWND list);
void SetIconView(HWND list);
bool IsIconView(HWND list);
