#pragma once
// Which programs a scenario's program started: the program runs in a job of
// the test's own, which hears of every process started below it (jobs nest,
// so the job the program gives an uninstaller does not hide it). Each process
// is held open as soon as it is heard of, so that even one that ends at once
// can still be named.

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/unique_handle.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/program_driver.h"

class StartedProcesses {
public:
    StartedProcesses();
    ~StartedProcesses();
    StartedProcesses(const StartedProcesses&) = delete;
    StartedProcesses& operator=(const StartedProcesses&) = delete;

    // Starts the executable in its own folder (or in `currentFolder`) inside
    // the job, as ProgramProcess::Start does outside one; an empty owner when
    // it fails.
    ProgramProcess Start(const std::string& executable, const std::string& currentFolder = {});

    // The image paths of every process started in the job so far, the
    // program first, in the order they were heard of; once every process the
    // job has counted has been heard of (or the wait limit has passed).
    std::vector<std::string> ImagePaths() const;
    // The process heard of at this place (0 is the program); null when none.
    HANDLE Process(size_t index) const;

private:
    void Listen();
    size_t CountedByJob() const;
    size_t HeardOf() const;

    UniqueKernelHandle job_;
    UniqueKernelHandle port_;
    mutable std::mutex mutex_;
    std::vector<UniqueKernelHandle> processes_;
    std::thread listener_;
};

// True when the paths name the same file, ignoring case.
bool SamePath(const std::string& left, const std::string& right);
// The system's own program of that name ("cmd.exe"), in its system folder.
std::string SystemProgram(const std::string& name);

// An action scenario whose program runs inside the watch, so that what it
// started besides itself can be named.
class WatchedScenario : public ActionScenario {
protected:
    // Starts the program inside the watch, in its own folder or in
    // `currentFolder`, and waits for its main window.
    HWND StartWatchedProgram(const std::string& currentFolder = {});
    // The programs started so far besides this one.
    std::vector<std::string> OtherPrograms() const;
    void ExpectNothingElseStarted() const;
    void ExpectOnlyStarted(const std::string& path) const;
    // Waits until the program is back from an uninstaller: restored last,
    // after the rescan, and answering.
    void WaitForTheProgramBack(HWND mainWindow);

    StartedProcesses started_;
};
