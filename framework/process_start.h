#pragma once
// Starting another program.

#include <windows.h>

#include <string>

#include "framework/unique_handle.h"

struct StartedProcess {
    UniqueKernelHandle process;
    UniqueKernelHandle thread;
    DWORD id = 0;
    explicit operator bool() const { return static_cast<bool>(process); }
};

// Starts the program at `program` (a full path: nothing is searched for) with
// the command line as it stands. It inherits no handles and shows its window
// the default way. Empty when it did not start.
StartedProcess StartProgram(const std::string& program, const std::string& commandLine,
                            DWORD creationFlags = 0);
