#include <windows.h>

#include "framework/environment.h"
#include "framework/existing_file.h"
#include "framework/system_folders.h"
#include "framework/wow64.h"
#include "inventory/program_search.h"
#include "text/ansi_case.h"
#include "text/ansi_text.h"

namespace {

constexpr char kSysnative[] = "\\Sysnative";
// PATH may change between asking for its size and reading it.
constexpr int kPathReadAttempts = 3;

class Win32ProgramSearch : public ProgramSearch {
public:
    bool IsFile(const std::string& path) const override { return IsExistingFile(path); }
    std::string SystemDirectory() const override { return SystemFolder(); }
    std::string WindowsDirectory() const override { return SharedWindowsFolder(); }
    std::string PathVariable() const override {
        for (int attempt = 0; attempt < kPathReadAttempts; ++attempt) {
            const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
            if (size == 0) return {};
            std::string value(size, '\0');
            const DWORD length = GetEnvironmentVariableA("PATH", value.data(), size);
            if (length < size) {
                value.resize(length);
                return value;
            }
        }
        return {};
    }
    std::string ExpandEnvironment(const std::string& text) const override {
        return ExpandEnvironmentReferences(text);
    }
    // A drive's kind comes from the system's own table of drives, without
    // asking the drive.
    bool IsRemote(const std::string& path) const override {
        if (IsNetworkPath(path)) return true;
        if (path.size() < 2 || path[1] != ':') return false;
        const char root[] = {path[0], ':', '\\', '\0'};
        return GetDriveTypeA(root) == DRIVE_REMOTE;
    }
};

// For the programs of 64-bit registrations. A 32-bit process under WOW64
// that names the system folder reaches the 32-bit one (SysWOW64); the
// "Sysnative" alias reaches the real one, for file checks and process
// creation alike.
class NativeProgramSearchOnWow64 final : public Win32ProgramSearch {
public:
    std::string MapPath(const std::string& path) const override {
        const std::string system = SystemDirectory();
        if (system.empty() || path.size() <= system.size()) return path;
        // Forward slashes are separators too; neither can be the second byte
        // of a double-byte character.
        std::string head = path.substr(0, system.size() + 1);
        for (char& c : head)
            if (c == '/') c = '\\';
        if (ToUpperAnsi(head) != ToUpperAnsi(system + "\\")) return path;
        return WindowsDirectory() + kSysnative + "\\" + path.substr(system.size() + 1);
    }
};

}  // namespace

const ProgramSearch& SystemProgramSearch() {
    static const Win32ProgramSearch search;
    return search;
}

const ProgramSearch& NativeProgramSearch() {
    static const NativeProgramSearchOnWow64 wow64Search;
    return RunningUnderWow64() ? static_cast<const ProgramSearch&>(wow64Search)
                               : SystemProgramSearch();
}
