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
// the command line as it stands. It inherits no handles, shows its window the
// default way and runs in its own folder (the system folder for a path
// without one): never in this program's folder or the directory this program
// was started in, where a file planted for it to open by a relative name
// would come first. Empty when it did not start.
StartedProcess StartProgram(const std::string& program, const std::string& commandLine,
                            DWORD creationFlags = 0);
