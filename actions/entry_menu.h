#pragma once
// The program list's context menu: every action on the selected entry, the
// list's views, the hiding of system components, a rescan and saving the
// list.

#include <windows.h>

#include "actions/uninstall_jobs.h"
#include "views/program_list.h"

// Shows the menu with its top-left corner at the point (screen coordinates),
// owned by the main window, and runs the chosen command.
void ShowEntryMenu(ProgramList& list, UninstallJobs& jobs, POINT at);
// Where the menu opens for the keyboard: below the selected item's left end
// when it is in view, else at the list's top-left corner.
POINT KeyboardMenuPoint(const ProgramList& list);
