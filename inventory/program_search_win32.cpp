#include <windows.h>

#include "inventory/program_search.h"
#include "settings/wow64.h"
#include "text/ansi_case.h"
#include "text/ansi_text.h"

namespace {

constexpr char kSysnative[] = "\\Sysnative";
// PATH may change between asking for its size and reading it.
constexpr int kPathReadAttempts = 3;

std::string QueryFolder(UINT(WINAPI* query)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = query(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    // By characters: a double-byte character may end in the byte of a backslash.
    return TrimTrailingChars(std::string(buffer, length), "\\");
}

class Win32ProgramSearch : public ProgramSearch {
public:
    bool IsFile(const std::string& path) const override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    std::string SystemDirectory() const override { return QueryFolder(GetSystemDirectoryA); }
    // The shared Windows folder: for a program that is not marked as aware of
    // Terminal Services, GetWindowsDirectoryA names a per-user folder there,
    // which its user can write to.
    std::string WindowsDirectory() const override {
        return QueryFolder(GetSystemWindowsDirectoryA);
    }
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
