#pragma once
// The program list's context menu: every action on the selected entry, the
// list's two views and a rescan.

#include "actions/uninstall_jobs.h"
#include "views/program_list.h"

// Shows the menu at the pointer, owned by the main window, and runs the
// chosen command.
void ShowEntryMenu(ProgramList& list, UninstallJobs& jobs);
