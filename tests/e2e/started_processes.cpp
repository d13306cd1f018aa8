#include "tests/e2e/started_processes.h"

namespace {

// The completion key of the job's messages; the one that ends the listener.
constexpr ULONG_PTR kJobKey = 1;
constexpr ULONG_PTR kStopKey = 2;
constexpr DWORD kPollMs = 20;

using QueryImageName = BOOL(WINAPI*)(HANDLE, DWORD, char*, DWORD*);

std::string ImagePath(HANDLE process) {
    // Not in the headers the build targets (Windows Vista and later).
    static const auto query = reinterpret_cast<QueryImageName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA")));
    char path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (!process || !query || !query(process, 0, path, &length)) return "<unknown>";
    return std::string(path, length);
}

}  // namespace

bool SamePath(const std::string& left, const std::string& right) {
    return lstrcmpiA(left.c_str(), right.c_str()) == 0;
}

std::string SystemProgram(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

StartedProcesses::StartedProcesses()
    : job_(CreateJobObjectA(nullptr, nullptr)),
      port_(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1)) {
    // Uninstallers may leave the program's job for one of their own: they
    // may leave this one too, and are still heard of when they start.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT completion = {reinterpret_cast<void*>(kJobKey),
                                                      port_.get()};
    if (!job_ || !port_ ||
        !SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits) ||
        !SetInformationJobObject(job_.get(), JobObjectAssociateCompletionPortInformation,
                                 &completion, sizeof completion)) {
        job_.reset();
        return;
    }
    listener_ = std::thread([this] { Listen(); });
}

StartedProcesses::~StartedProcesses() {
    if (listener_.joinable()) {
        PostQueuedCompletionStatus(port_.get(), 0, kStopKey, nullptr);
        listener_.join();
    }
}

void StartedProcesses::Listen() {
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* detail = nullptr;
        if (!GetQueuedCompletionStatus(port_.get(), &message, &key, &detail, INFINITE)) return;
        if (key == kStopKey) return;
        if (message != JOB_OBJECT_MSG_NEW_PROCESS) continue;
        // The port gives the process id in place of the overlapped record.
        const DWORD id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, id));
        const std::lock_guard<std::mutex> lock(mutex_);
        processes_.push_back(std::move(process));
    }
}

ProgramProcess StartedProcesses::Start(const std::string& executable,
                                       const std::string& currentFolder) {
    if (!job_) return {};
    // Wine starts its desktop process (explorer.exe) for the first program
    // that needs a desktop and ends it a while after the last one has gone:
    // asked for by this process, it is never started inside the job.
    GetDesktopWindow();
    std::string commandLine = "\"" + executable + "\"";
    const std::string folder =
        currentFolder.empty() ? executable.substr(0, executable.find_last_of('\\')) : currentFolder;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // Suspended until it is in the job, so that nothing it starts is missed.
    if (!CreateProcessA(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, folder.c_str(), &startup, &started))
        return {};
    UniqueKernelHandle process(started.hProcess);
    const UniqueKernelHandle thread(started.hThread);
    if (!AssignProcessToJobObject(job_.get(), process.get())) {
        TerminateProcess(process.get(), 1);
        return {};
    }
    ResumeThread(thread.get());
    return ProgramProcess(std::move(process), started.dwProcessId);
}

size_t StartedProcesses::CountedByJob() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!job_ || !QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation,
                                            &accounting, sizeof accounting, nullptr))
        return 0;
    return accounting.TotalProcesses;
}

size_t StartedProcesses::HeardOf() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return processes_.size();
}

std::vector<std::string> StartedProcesses::ImagePaths() const {
    // The job counts a process when it starts; its message may still be on its way.
    for (DWORD waited = 0; HeardOf() < CountedByJob() && waited < kWaitLimitMs; waited += kPollMs)
        Sleep(kPollMs);
    std::vector<std::string> paths;
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const UniqueKernelHandle& process : processes_) paths.push_back(ImagePath(process.get()));
    return paths;
}

HANDLE StartedProcesses::Process(size_t index) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return index < processes_.size() ? processes_[index].get() : nullptr;
}

HWND WatchedScenario::StartWatchedProgram(const std::string& currentFolder) {
    program = started_.Start(Executable(), currentFolder);
    return program ? program.WaitForMainWindow() : nullptr;
}

std::vector<std::string> WatchedScenario::OtherPrograms() const {
    std::vector<std::string> paths = started_.ImagePaths();
    if (!paths.empty()) paths.erase(paths.begin());
    return paths;
}

void WatchedScenario::ExpectNothingElseStarted() const {
    EXPECT_TRUE(OtherPrograms().empty()) << "started: " << testing::PrintToString(OtherPrograms());
}

void WatchedScenario::ExpectOnlyStarted(const std::string& path) const {
    const std::vector<std::string> others = OtherPrograms();
    EXPECT_TRUE(others.size() == 1 && SamePath(others[0], path))
        << "expected only " << path << ", started: " << testing::PrintToString(others);
}

void WatchedScenario::WaitForTheProgramBack(HWND mainWindow) {
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(mainWindow) && IsWindowEnabled(mainWindow); }))
        << "the main window stays minimised; the program " << program.Describe();
    ASSERT_TRUE(Responds(mainWindow));
}
