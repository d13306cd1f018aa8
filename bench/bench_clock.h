/*
 * Only the difference of two Now() readings is meaningful, because the counter starts from no
 * fixed point in time.
 */
#pragma once
// Wall-clock seconds from the performance counter.

#include <windows.h>

inline double Now() {
    // The frequency is read once, on the first call, through a thread-safe static initialiser,
    // since it does not change while the system runs.
    static const double ticksPerSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / ticksPerSecond;
}
