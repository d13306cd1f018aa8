// Stands in for a program's own uninstaller in the scenarios:
//   unins000.exe [/KEY=<subkey of the Uninstall branch>] [any other arguments]
// It appends its whole command line as one line to "calls.log" beside
// itself, and one line to "window.log" telling whether the Uninstaller's main
// window was minimised while it ran ("minimised", "shown" or "none"); then it
// deletes the named registration, as a real uninstaller does last, and ends.

#include <windows.h>

#include <shlwapi.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char kUninstallBranch[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kKeyOption[] = "/KEY=";
constexpr int kProgramList = 1001;

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string module(path, length);
    return module.substr(0, module.find_last_of('\\'));
}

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

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = OwnFolder();
    AppendLine(folder + "\\calls.log", GetCommandLineA());
    AppendLine(folder + "\\window.log", MainWindowState());
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kKeyOption, std::strlen(kKeyOption)) != 0) continue;
        const std::string key =
            std::string(kUninstallBranch) + "\\" + (argv[i] + std::strlen(kKeyOption));
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
    }
    return 0;
}
