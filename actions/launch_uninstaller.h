#pragma once
// Runs the selected program's own uninstaller and rescans when it has ended.

#include "actions/uninstall_jobs.h"
#include "views/program_list.h"

// Starts the selected entry's uninstall command (its environment references
// expanded when it is stored as REG_EXPAND_SZ), waits for it with the main
// window minimised and taking no input, rescans, and restores the window.
// The command's program is found as the platform finds it, but never in this
// program's folder or the current directory; a command that cannot be
// started is reported, and the rescan still runs. An unquoted command that
// more than one of its texts could start is not started by guess: the user
// is told, and nothing else happens.
void LaunchUninstaller(ProgramList& list, UninstallJobs& jobs);
