#pragma once
// A function run on a thread of its own. Waiting for its end keeps the
// waiting thread's messages moving.

#include <windows.h>

#include <functional>

#include "framework/unique_handle.h"

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { Join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `work` on a new thread; false when no thread could be made.
    bool Start(std::function<void()> work);
    // Returns when the thread has ended (at once when none runs).
    void Join();
    bool Running() const { return static_cast<bool>(thread_); }

private:
    static DWORD WINAPI Main(void* parameter);

    std::function<void()> work_;
    UniqueKernelHandle thread_;
};
