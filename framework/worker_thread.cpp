#include "framework/worker_thread.h"

#include "framework/message_wait.h"

bool WorkerThread::Start(std::function<void()> work) {
    Join();
    work_ = std::move(work);
    failed_ = false;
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
    WaitPumpingMessages(thread_.get(), limitMs);
    return WaitForSingleObject(thread_.get(), 0) == WAIT_OBJECT_0;
}

DWORD WINAPI WorkerThread::Main(void* parameter) {
    auto* self = static_cast<WorkerThread*>(parameter);
    try {
        if (self->work_) self->work_();
    } catch (...) {
        self->failed_ = true;
    }
    return 0;
}
