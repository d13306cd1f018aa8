/*
 * Runs a function on a new thread. Main sets a manual-reset event when the work ends, and Join and
 * WaitFor wait while pumping messages, so that a waiting window thread still dispatches its
 * messages.
 */
#include "framework/worker_thread.h"

#include "framework/message_wait.h"

bool WorkerThread::Start(std::function<void()> work) {
    // A thread left from an earlier Start is waited for first, because Main reads work_ and
    // workEnded_, which are replaced next.
    Join();
    work_ = std::move(work);
    failed_ = false;
    workEnded_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    thread_.reset(CreateThread(nullptr, 0, &Main, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

void WorkerThread::Join() {
    if (!thread_) return;
    WaitPumpingMessages(thread_.get());
    thread_.reset();
}

bool WorkerThread::WaitFor(DWORD limitMs) {
    if (!thread_) return true;
    const HANDLE ended = workEnded_ ? workEnded_.get() : thread_.get();
    WaitPumpingMessages(ended, limitMs);
    return WaitForSingleObject(ended, 0) == WAIT_OBJECT_0;
}

DWORD WINAPI WorkerThread::Main(void* parameter) {
    auto* self = static_cast<WorkerThread*>(parameter);
    try {
        if (self->work_) self->work_();
    } catch (...) {
        self->failed_ = true;
    }
    if (self->workEnded_) SetEvent(self->workEnded_.get());
    return 0;
}
