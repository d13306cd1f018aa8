#pragma once
// The benchmark's timed runs of separate processes, each bounded by a time
// limit: past it the process is ended and the run counts as over the limit.

#include <string>

struct TimedRun {
    bool finished = false;  // false: failed to start, or ended at the limit
    bool overLimit = false;
    double seconds = 0;
};

// What the user sees when a program counts as ready: its main window shown,
// its program list holding every listed item, no progress dialog open; for
// the real program also an item selected with its details shown.
enum class FirstLook { kListed, kSelectedWithDetails };

// A program, from its start to its main window being ready. Then it is
// closed with the Cancel command and waited for.
struct ProgramRun : TimedRun {
    double peakMegabytes = 0;  // peak working set, read 2 s after it is ready
};
// Without `measurePeak` it is closed as soon as it is ready.
ProgramRun TimeProgramToReady(const std::string& program, int expected, double limitSeconds,
                              FirstLook look = FirstLook::kSelectedWithDetails,
                              bool measurePeak = true);

// The system's own uninstaller listing every registration to NUL, from its
// start to its exit.
TimedRun TimePeerListing(double limitSeconds);

// This executable started again with `arguments`, its standard output
// collected. The limit runs from the start and again from each line the
// child writes, so a child that reports step by step gets it per step.
struct ChildOutput {
    bool finished = false;  // false: failed to start, or ended at the limit
    std::string text;
};
ChildOutput RunSelf(const std::string& arguments, double limitSeconds);
