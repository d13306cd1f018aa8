// Stands in for a program's own uninstaller in the scenarios:
//   unins000.exe [/KEY=<subkey>] [/ROOT=HKCU] [/VIEW=32|64] [/LOGDIR=<folder>]
//                [/DELAY=<ms>] [/BROADCAST] [/HANDOVER] [any other arguments]
// It appends its whole command line as one line to "calls.log" (in the /LOGDIR
// folder, else beside itself), its current directory to "folder.log", and one
// line to "window.log" telling whether the Uninstaller's main window was
// minimised while it ran ("minimised", "shown" or "none"). Then, as real
// uninstallers do:
//   /HANDOVER  copies itself to the temporary folder, starts the copy with the
//              same arguments (but /HANDOVER, and logging where it logs) and
//              ends at once; the copy does the rest;
//   /BROADCAST tells every top-level window that the environment changed and
//              waits for all of them to answer (a line in "broadcast.log");
//   /DELAY     waits that long;
// and last deletes the named registration below the Uninstall branch of
// HKEY_LOCAL_MACHINE (or HKEY_CURRENT_USER), in the given registry view.

#include <windows.h>

#include <shlwapi.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr char kUninstallBranch[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr int kProgramList = 1001;

std::string OwnPath() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

void AppendLine(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::binary | std::ios::app) << line << "\n";
}

// The main window is the dialog that holds the program list.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM parameter) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") != 0 || !GetDlgItem(window, kProgramList)) return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

const char* MainWindowState() {
    HWND window = nullptr;
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&window));
    if (!window) return "none";
    return IsIconic(window) ? "minimised" : "shown";
}

// The text after "/NAME=" of an argument, or null.
const char* OptionValue(const char* argument, const char* name) {
    const std::size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 ? argument + length : nullptr;
}

void DeleteRegistration(const std::string& key, HKEY root, REGSAM view) {
    HKEY branch = nullptr;
    if (RegOpenKeyExA(root, kUninstallBranch, 0, KEY_ALL_ACCESS | view, &branch) != ERROR_SUCCESS)
        return;
    SHDeleteKeyA(branch, key.c_str());
    RegCloseKey(branch);
}

// Starts a copy of this program in the temporary folder with the arguments
// given; true when it started.
bool StartCopy(const std::string& arguments) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string copy =
        std::string(temp) + "unins_copy_" + std::to_string(GetCurrentProcessId()) + ".exe";
    if (!CopyFileA(OwnPath().c_str(), copy.c_str(), FALSE)) return false;
    std::string command = "\"" + copy + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string logFolder = FolderOf(OwnPath());
    std::string key;
    HKEY root = HKEY_LOCAL_MACHINE;
    REGSAM view = 0;
    DWORD delay = 0;
    bool broadcast = false, handOver = false;
    std::string passedOn;  // the arguments a copy gets
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (const char* value = OptionValue(argument, "/LOGDIR=")) {
            logFolder = value;
            continue;
        }
        if (std::strcmp(argument, "/HANDOVER") == 0) {
            handOver = true;
            continue;
        }
        passedOn += std::string(" \"") + argument + "\"";
        if (const char* value = OptionValue(argument, "/KEY=")) key = value;
        if (const char* value = OptionValue(argument, "/DELAY=")) delay = std::atoi(value);
        if (const char* value = OptionValue(argument, "/VIEW="))
            view = std::strcmp(value, "64") == 0 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
        if (std::strcmp(argument, "/ROOT=HKCU") == 0) root = HKEY_CURRENT_USER;
        if (std::strcmp(argument, "/BROADCAST") == 0) broadcast = true;
    }
    AppendLine(logFolder + "\\calls.log", GetCommandLineA());
    char currentFolder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, currentFolder);
    AppendLine(logFolder + "\\folder.log", currentFolder);
    AppendLine(logFolder + "\\window.log", MainWindowState());
    if (handOver) return StartCopy(passedOn + " \"/LOGDIR=" + logFolder + "\"") ? 0 : 1;
    if (broadcast) {
        // Without a time-out, as many installers do: every window must answer.
        SendMessageA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"));
        AppendLine(logFolder + "\\broadcast.log", "answered");
    }
    if (delay) Sleep(delay);
    if (!key.empty()) DeleteRegistration(key, root, view);
    return 0;
}
