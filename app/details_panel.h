#pragma once
// The lower part of the main window: the selected program's icon, its name as
// a caption, and every string value of its registration, name and text in
// two columns.

#include <windows.h>

#include "inventory/uninstall_entry.h"

class DetailsPanel {
public:
    // Takes over the main window's details controls and gives the list its
    // columns, for a screen scale of `dpi` dots per inch.
    void Attach(HWND dialog, int dpi);
    // The window now shows at another scale: the default icon follows it.
    void SetDpi(int dpi);
    // Shows the entry; a null icon shows the default one.
    void Show(const UninstallEntry& entry, HICON icon);
    // Changes only the icon, taking it over; null shows the default one.
    void ShowIcon(HICON icon);
    // No icon, no caption, no rows.
    void Clear();

private:
    void SetIcon(HICON icon);
    // The program's own icon for entries without one, at the large icon size
    // of the scale; shared, never destroyed.
    HICON DefaultIcon() const;

    HWND dialog_ = nullptr;
    HWND list_ = nullptr;
    HWND icon_ = nullptr;
    int dpi_ = 0;
};
