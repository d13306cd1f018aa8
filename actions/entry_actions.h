#pragma once
// What the user can do to the selected program: run its uninstaller, remove
// its registration, open the registry editor at its key, and the program
// list's context menu that offers these.

#include "inventory/inventory_scan.h"

// Runs the selected entry's uninstall command, waits for it, then rescans.
void LaunchUninstaller(const InventoryLists& lists);
// Deletes the selected entry's registration after the user confirms.
void RemoveFromList(const InventoryLists& lists);
// Opens the registry editor at the selected entry's key.
void JumpToRegistry(const InventoryLists& lists);
// The program list's context menu, at the pointer; runs the chosen command.
void ShowEntryMenu(const InventoryLists& lists);
