#pragma once
// The uninstallers the program starts, each in a job with everything it
// starts in turn. Many uninstallers copy themselves to a temporary folder,
// start the copy and end at once, so that waiting for the started process
// alone ends before anything is removed; the job tells when the last of them
// has ended.

#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "framework/unique_handle.h"
#include "framework/worker_thread.h"

class UninstallJobs {
public:
    // `handedOverJobEnded` runs on the thread of `window` (a task of its
    // queue) when a job's started process has ended before others of its
    // job, and the last of those has now ended.
    UninstallJobs(HWND window, std::function<void()> handedOverJobEnded);
    ~UninstallJobs();
    UninstallJobs(const UninstallJobs&) = delete;
    UninstallJobs& operator=(const UninstallJobs&) = delete;

    // Starts `program` with the command line as it stands (it inherits no
    // handles, gets default start-up information) in a new job, which it
    // enters before it runs. Returns its process handle; empty when it did
    // not start. Where no job can be had the process runs without one.
    UniqueKernelHandle Start(const std::string& program, const std::string& commandLine);

private:
    // What the completion port has told about one job.
    struct Job {
        UniqueKernelHandle handle;
        DWORD startedProcess = 0;
        int running = 0;
        bool handedOver = false;
    };

    void Watch();
    // Follows one message of the port about a job's processes.
    void Track(DWORD message, ULONG_PTR jobNumber, DWORD processId);

    HWND window_;
    std::function<void()> handedOverJobEnded_;
    UniqueKernelHandle port_;
    std::mutex mutex_;
    std::map<ULONG_PTR, Job> jobs_;
    ULONG_PTR nextJob_ = 1;
    WorkerThread watcher_;
};
