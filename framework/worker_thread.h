#pragma once
// A function run on a thread of its own. Waiting for its end keeps the
// waiting thread's messages moving.

#include <windows.h>

#include <atomic>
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
    // Waits at most `limitMs` for the work to end; true when it has (or
    // none runs). The thread is still to be joined: under Wine it takes some
    // milliseconds more to end, telling every library that it goes.
    bool WaitFor(DWORD limitMs);
    bool Running() const { return static_cast<bool>(thread_); }
    // True when the work ended by an exception (no memory, say), which the
    // thread caught at its end: nothing ever leaves a thread unhandled.
    bool Failed() const { return failed_; }

private:
    static DWORD WINAPI Main(void* parameter);

    std::function<void()> work_;
    std::atomic<bool> failed_{false};
    UniqueKernelHandle workEnded_;  // an event
    UniqueKernelHandle thread_;
};
