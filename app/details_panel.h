#pragma once
// The lower part of the main window: the selected program's icon, its name as
// a caption, and every string value of its registration, name and text in
// two columns.

#include <windows.h>

#include "inventory/uninstall_entry.h"

class DetailsPanel {
public:
    // Takes over the main window's details controls and gives the list its
    // columns.
    void Attach(HWND dialog);
    // Shows the entry; a null icon shows the default one.
    void Show(const UninstallEntry& entry, HICON icon);
    // Changes only the icon, taking it over; null shows the default one.
    void ShowIcon(HICON icon);
    // No icon, no caption, no rows.
    void Clear();

private:
    void SetIcon(HICON icon);

    HWND dialog_ = nullptr;
    HWND list_ = nullptr;
    HWND icon_ = nullptr;
};
