#pragma once
// Work handed from a worker thread to the thread that owns a window: the task
// is posted to the window and run there by RunPostedUiTask, which the
// window's message handling calls for kRunUiTaskMessage.

#include <windows.h>

#include <functional>

// Posted to a window to run a task on the window's thread.
constexpr UINT kRunUiTaskMessage = WM_APP + 1;

// False when the window is gone; the task is then dropped unrun.
bool PostUiTask(HWND window, std::function<void()> task);
// Runs (and frees) the task that kRunUiTaskMessage carries in `lParam`.
void RunPostedUiTask(LPARAM lParam);
