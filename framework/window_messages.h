#pragma once
// The program's own window messages, each in one place.

#include <windows.h>

// Posted to a window to run a task on the window's thread (framework/ui_task.h).
constexpr UINT kRunUiTaskMessage = WM_APP + 1;
// Posted to the main window when every process of an uninstaller's job has
// ended; the first parameter is the job's number.
constexpr UINT kJobEndedMessage = WM_APP + 2;

