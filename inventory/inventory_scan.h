#pragma once
// Rebuilds the entry sequences and the program list from the registry, on a
// worker thread behind the modal progress dialog.

#include <windows.h>

#include "inventory/uninstall_entry.h"

class ScanProgressDialog;

// What a scan rebuilds. The main window takes no input while a scan runs, so
// the worker has sole use of the entries and the list's image lists.
struct InventoryLists {
    HWND mainWindow = nullptr;   // holds the totals line (control 1010)
    HWND programList = nullptr;  // with its large and small image lists
    UninstallEntries* scannedEntries = nullptr;
    UninstallEntries* listedEntries = nullptr;
};

// Shows the progress dialog, owned by the thread's active window, and returns
// when the scan has ended.
void RunInventoryScan(const InventoryLists& lists);

// The two halves of a scan, for the progress dialog.
void PrepareScanDialog(const InventoryLists& lists, ScanProgressDialog& dialog);
void InventoryScan(const InventoryLists& lists, ScanProgressDialog& dialog);
