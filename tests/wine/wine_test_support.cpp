/*
 * Helpers that let tests reach both the Windows side of Wine and the Unix host under it.
 * RunAndWait starts a Windows program and returns its exit code, and ImportRegistryFile runs
 * regedit through it. UnixPath maps a Windows path to its host path through Wine's own export; the
 * symbolic-link helpers need that mapping before they hand the paths to RunUnixShell. RunUnixShell
 * cannot wait on the Unix process, so it waits for a marker file that the script writes only when
 * it succeeds. TempFolder gets a unique name by creating a temporary file, deleting it and making
 * a folder of that name.
 */
#include "tests/wine/wine_test_support.h"

#include <fstream>

#include "framework/unique_handle.h"

std::string FixturePath(const std::string& name) { return std::string(FIXTURE_DIR) + "\\" + name; }

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    // Binary mode keeps each CR, and the loop strips it, so CR LF and LF files read alike. A
    // missing file fails the first getline and yields no lines.
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int RunAndWait(const std::string& commandLine) {
    // CreateProcessA takes a writable command-line buffer, so it gets this copy.
    std::string command = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    // Both handles are closed on every return path.
    UniqueKernelHandle processHandle(process.hProcess), thread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}

std::string UnixPath(const std::string& path) {
    // Wine's own export: the Unix name, allocated on the process heap.
    using UnixName = char*(CDECL*)(const wchar_t* path);
    // Looked up at run time because only Wine exports this function; on Windows the pointer is
    // null and the result is empty.
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName || path.empty()) return {};
    // Passing -1 makes the count include the terminating zero, so the buffer holds it and c_str()
    // is terminated.
    std::wstring wide(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    char* name = unixName(wide.c_str());
    if (!name) return {};
    std::string unix = name;
    // Freed on the process heap, where Wine allocated the name.
    HeapFree(GetProcessHeap(), 0, name);
    return unix;
}

namespace {

// Runs a Unix shell command with the given arguments ($1, $2, ...) and waits
// for it. Wine starts a Unix program as it starts a Windows one but hands
// back no handle to wait on, so the command leaves a marker file when it
// succeeded, and the wait is for that file.
bool RunUnixShell(const std::string& script, const std::vector<std::string>& arguments) {
    // Waits at most 10 s, checking every 20 ms (up to 500 checks).
    constexpr DWORD kLimitMs = 10000, kPollMs = 20;
    char temp[MAX_PATH] = {}, marker[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempFileNameA creates a file to reserve a unique name; deleting it means the marker
    // exists only if the script writes it.
    if (!GetTempFileNameA(temp, "sh", 0, marker) || !DeleteFileA(marker)) return false;
    std::string commandLine =
        "\"Z:\\bin\\sh\" -c \"" + script + " && : > \\\"$0\\\"\" \"" + UnixPath(marker) + "\"";
    for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    UniqueKernelHandle processHandle(process.hProcess), thread(process.hThread);
    // When the script fails, no marker appears and the loop runs for the full limit.
    for (DWORD waited = 0; !FileExists(marker) && waited < kLimitMs; waited += kPollMs)
        Sleep(kPollMs);
    // True only when the marker appeared; the delete also tidies it away.
    return DeleteFileA(marker) != FALSE;
}

}  // namespace

bool MakeUnixSymbolicLink(const std::string& target, const std::string& link) {
    const std::string unixTarget = UnixPath(target), unixLink = UnixPath(link);
    // $1 and $2 are quoted inside the script, so paths with spaces arrive whole.
    return !unixTarget.empty() && !unixLink.empty() &&
           RunUnixShell("/bin/ln -s \\\"$1\\\" \\\"$2\\\"", {unixTarget, unixLink});
}

bool RemoveUnixSymbolicLink(const std::string& link) {
    const std::string unixLink = UnixPath(link);
    return !unixLink.empty() && RunUnixShell("/bin/rm \\\"$1\\\"", {unixLink});
}

bool ImportRegistryFile(const std::string& path) {
    // /s imports without prompting; success is an exit code of zero.
    return RunAndWait("regedit.exe /s \"" + path + "\"") == 0;
}

TempFolder::TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH] = {};
    // The same reserve-then-delete trick as RunUnixShell gives the folder a unique name.
    GetTempFileNameA(temp, "ut", 0, name);
    DeleteFileA(name);
    CreateDirectoryA(name, nullptr);
    path_ = name;
}

TempFolder::~TempFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only plain files are deleted, and RemoveDirectoryA removes the folder only once it
            // is empty.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(File(found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

void TempFolder::Write(const std::string& name, const std::string& content) const {
    // Binary mode writes the content byte for byte, with no LF to CR LF translation.
    std::ofstream(File(name), std::ios::binary) << content;
}
