#pragma once
// Work handed from a worker thread to the thread that owns a window. Each
// window of the program's dialogs has a queue of its own, which the program
// keeps; kRunUiTaskMessage only tells the window's thread to run what waits
// there. The message carries nothing: one that another process posts, with
// whatever parameters, at most has queued tasks run a little early.

#include <windows.h>

#include <functional>

// Posted to a window to run the tasks queued for it on the window's thread;
// its parameters mean nothing.
constexpr UINT kRunUiTaskMessage = WM_APP + 1;

// The window's queue, for as long as the window lives: opened when it is
// made, closed (its waiting tasks dropped unrun) when it goes. Dialogs do both.
void OpenUiTaskQueue(HWND window);
void CloseUiTaskQueue(HWND window);

// Queues the task for the window's thread. False when the window has no open
// queue (it is gone or never had one), or it cannot be told; the task is then
// dropped unrun.
bool PostUiTask(HWND window, std::function<void()> task);
// Runs the window's queued tasks in the order posted, on the calling thread
// (the window's): for kRunUiTaskMessage, whatever its parameters.
void RunPostedUiTasks(HWND window);
