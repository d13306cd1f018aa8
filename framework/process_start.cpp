#include "framework/process_start.h"

StartedProcess StartProgram(const std::string& program, const std::string& commandLine,
                            DWORD creationFlags) {
    // The call may write into the command line.
    std::string command = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (program.empty() || !CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                           creationFlags, nullptr, nullptr, &startup, &process))
        return {};
    return {UniqueKernelHandle(process.hProcess), UniqueKernelHandle(process.hThread),
            process.dwProcessId};
}
