/*
 * Starts each uninstaller suspended and puts it in a fresh job tied to one shared completion port
 * before it runs. Every process it goes on to start is then counted in that job. A worker thread,
 * started on first need, waits on the port and tracks each job's running count under the mutex it
 * shares with Start. It also notes whether the started process ended while others still ran. When
 * such a handed-over job empties, the callback is posted to the window's thread and the job's
 * record dropped; the destructor wakes the worker with the stop key and joins it.
 */
#include "actions/uninstall_jobs.h"

#include "framework/process_start.h"
#include "framework/ui_task.h"

namespace {

// The completion key that tells the watcher to end.
constexpr ULONG_PTR kStopWatching = 0;

// A process that asks to leave the job may; it then delays nothing.
constexpr DWORD kJobLimits = JOB_OBJECT_LIMIT_BREAKAWAY_OK;

bool SetUpJob(HANDLE job, HANDLE port, ULONG_PTR number) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = kJobLimits;
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT completion = {reinterpret_cast<void*>(number), port};
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                   sizeof limits) &&
           SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &completion,
                                   sizeof completion);
}

}  // namespace

UninstallJobs::UninstallJobs(HWND window, std::function<void()> handedOverJobEnded)
    : window_(window),
      handedOverJobEnded_(std::move(handedOverJobEnded)),
      port_(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)) {}

UninstallJobs::~UninstallJobs() {
    // The stop key is posted only to a running watcher; Join then waits for it to return.
    if (port_ && watcher_.Running())
        PostQueuedCompletionStatus(port_.get(), 0, kStopWatching, nullptr);
    watcher_.Join();
}

UniqueKernelHandle UninstallJobs::Start(const std::string& program,
                                        const std::string& commandLine) {
    // Suspended until it is in its job, so that nothing it starts escapes.
    StartedProcess started = StartProgram(program, commandLine, CREATE_SUSPENDED);
    if (!started) return {};

    UniqueKernelHandle job(CreateJobObjectA(nullptr, nullptr));
    if (job && port_ && (watcher_.Running() || watcher_.Start([this] { Watch(); }))) {
        // The lock covers assignment and the record's creation, so Track, which takes the same
        // lock, cannot handle the job's first message before its record exists.
        const std::lock_guard<std::mutex> lock(mutex_);
        // Numbers start at 1, so no job's key equals the stop key 0.
        const ULONG_PTR number = nextJob_++;
        // If setup or assignment fails, no record is kept, the job handle closes when Start
        // returns, and the process still resumes, outside any job.
        if (SetUpJob(job.get(), port_.get(), number) &&
            AssignProcessToJobObject(job.get(), started.process.get())) {
            Job& watched = jobs_[number];
            watched.handle = std::move(job);
            watched.startedProcess = started.id;
        }
    }
    ResumeThread(started.thread.get());
    return std::move(started.process);
}

void UninstallJobs::Watch() {
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* detail = nullptr;
        // A failed wait ends the watcher, like the stop key.
        if (!GetQueuedCompletionStatus(port_.get(), &message, &key, &detail, INFINITE)) return;
        if (key == kStopWatching) return;
        // The port gives the process id in place of the overlapped record.
        Track(message, key, static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail)));
    }
}

void UninstallJobs::Track(DWORD message, ULONG_PTR jobNumber, DWORD processId) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = jobs_.find(jobNumber);
    if (found == jobs_.end()) return;
    Job& job = found->second;
    switch (message) {
        case JOB_OBJECT_MSG_NEW_PROCESS: ++job.running; break;
        case JOB_OBJECT_MSG_EXIT_PROCESS:
        case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS:
            --job.running;
            // Others still run when the started process ends: it handed over.
            if (processId == job.startedProcess) job.handedOver = job.running > 0;
            break;
        case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO:
            if (job.handedOver && handedOverJobEnded_) PostUiTask(window_, handedOverJobEnded_);
            // Later messages for this number find no record and are ignored.
            jobs_.erase(found);
            break;
        default: break;
    }
}
