#include "framework/process_start.h"

#include "framework/system_folders.h"
#include "text/ansi_case.h"
#include "text/ansi_text.h"

namespace {

constexpr char kSysnative[] = "\\Sysnative";

// The folder a program of a 32-bit process's view runs in, as the program sees
// it: the "Sysnative" alias, through which this process reaches the 64-bit
// system folder under WOW64, means the system folder to a 64-bit program.
std::string AsTheProgramSeesIt(const std::string& folder) {
    const std::string windows = SharedWindowsFolder();
    const std::string alias = windows + kSysnative;
    if (windows.empty() || folder.size() < alias.size() ||
        ToUpperAnsi(folder.substr(0, alias.size())) != ToUpperAnsi(alias) ||
        (folder.size() > alias.size() && folder[alias.size()] != '\\'))
        return folder;
    return SystemFolder() + folder.substr(alias.size());
}

// The program's own folder; a drive's root keeps its backslash ("C:\").
std::string StartFolder(const std::string& program) {
    const std::string::size_type cut = FindLastCharOf(program, "\\/");
    if (cut == std::string::npos || cut == 0) return SystemFolder();
    std::string folder = program.substr(0, cut);
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return AsTheProgramSeesIt(folder);
}

}  // namespace

StartedProcess StartProgram(const std::string& program, const std::string& commandLine,
                            DWORD creationFlags) {
    // The call may write into the command line.
    std::string command = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // Without a folder to give it, the program would inherit this program's
    // current directory: it is not started.
    const std::string folder = program.empty() ? std::string() : StartFolder(program);
    if (folder.empty() ||
        !CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, creationFlags,
                        nullptr, folder.c_str(), &startup, &process))
        return {};
    return {UniqueKernelHandle(process.hProcess), UniqueKernelHandle(process.hThread),
            process.dwProcessId};
}
