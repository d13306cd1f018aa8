// Finding a command's program against the real file system, folders and
// environment, with files planted where the platform's own search looks first.

#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/process_start.h"
#include "framework/unique_handle.h"
#include "inventory/program_search.h"
#include "settings/module_paths.h"
#include "settings/path_macros.h"
#include "tests/wine/wine_test_support.h"

namespace {

std::string Query(UINT(WINAPI* query)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    query(buffer, MAX_PATH);
    return buffer;
}

// Files and folders made by one test, removed in the reverse order.
class FileTree {
public:
    FileTree() = default;
    ~FileTree() {
        for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
            if (made->second) {
                RemoveDirectoryA(made->first.c_str());
            } else {
                DeleteFileA(made->first.c_str());
            }
        }
    }
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    std::string Folder(const std::string& path) {
        EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
        made_.emplace_back(path, true);
        return path;
    }
    // Not a program: starting it fails, which tells it apart from a real one.
    std::string File(const std::string& path) {
        std::ofstream(path, std::ios::binary) << "planted";
        EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        made_.emplace_back(path, false);
        return path;
    }

private:
    std::vector<std::pair<std::string, bool>> made_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
        if (size > 0) {
            old_.assign(size, '\0');
            old_.resize(GetEnvironmentVariableA(name, old_.data(), size));
            had_ = true;
        }
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, old_);
        EXPECT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
    }
    ~ScopedCurrentDirectory() { SetCurrentDirectoryA(old_); }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    char old_[MAX_PATH] = {};
};

// Where the platform's default search finds a name, as CreateProcess without
// an application name would look.
std::string DefaultSearch(const char* name) {
    char found[MAX_PATH] = {};
    char* filePart = nullptr;
    return SearchPathA(nullptr, name, ".exe", MAX_PATH, found, &filePart) ? found : "";
}

// Starts the program with the command line and gives its exit code, or -1
// when it cannot be started.
int RunProgram(const std::string& program, const std::string& commandLine) {
    const StartedProcess started = StartProgram(program, commandLine);
    if (!started) return -1;
    WaitForSingleObject(started.process.get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.process.get(), &code);
    return static_cast<int>(code);
}

bool IsWow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

TEST(SystemProgramSearch, AnswersFromThePlatform) {
    const ProgramSearch& search = SystemProgramSearch();
    EXPECT_EQ(search.SystemDirectory(), Query(GetSystemDirectoryA));
    EXPECT_EQ(search.WindowsDirectory(), Query(GetSystemWindowsDirectoryA));
    EXPECT_EQ(search.WindowsDirectory(), Query(GetWindowsDirectoryA));

    // A PATH far beyond MAX_PATH comes back whole.
    std::string longPath;
    while (longPath.size() < 5000) longPath += "C:\\Some Folder\\bin;";
    {
        const ScopedVariable path("PATH", longPath);
        const std::string read = search.PathVariable();
        EXPECT_EQ(read.size(), longPath.size());
        EXPECT_TRUE(read == longPath);
    }
    EXPECT_TRUE(search.PathVariable() != longPath);

    const TempFolder temp;
    temp.Write("file.exe", "x");
    EXPECT_TRUE(search.IsFile(temp.File("file.exe")));
    EXPECT_FALSE(search.IsFile(temp.Path()));
    EXPECT_FALSE(search.IsFile(temp.File("missing.exe")));
    EXPECT_FALSE(search.IsFile(""));
    EXPECT_FALSE(search.IsFile(temp.File("file.exe\\")));
    EXPECT_FALSE(search.IsFile(temp.File("f*.exe")));
    // Trailing dots and spaces are dropped by the file system, as on Windows.
    for (const char* suffix : {".", " ", ". .", ".."})
        EXPECT_TRUE(search.IsFile(temp.File("file.exe") + suffix)) << suffix;
}

TEST(FindCommandProgramOnDisk, PathsWithSpacesQuotedOrNot) {
    const TempFolder temp;
    FileTree tree;
    const std::string apps = tree.Folder(temp.File("My Apps"));
    tree.Folder(apps + "\\Un Inst");
    const std::string program = tree.File(apps + "\\Un Inst\\un inst.exe");
    // A folder whose name looks like a program is never taken for one.
    tree.Folder(apps + "\\tool.exe");
    const ProgramSearch& search = SystemProgramSearch();

    EXPECT_EQ(FindCommandProgram("\"" + program + "\" /x", search), program);
    EXPECT_EQ(FindCommandProgram(" \"" + apps + "\\Un Inst\\un inst\"", search), program);
    EXPECT_EQ(FindCommandProgram(program + " /x /y", search), program);
    EXPECT_EQ(FindCommandProgram(apps + "\\Un Inst\\un inst /x", search), program);
    EXPECT_EQ(FindCommandProgram(apps + "\\tool.exe /x", search), "");
    EXPECT_EQ(FindCommandProgram("\"" + apps + "\\tool.exe\"", search), "");
    EXPECT_EQ(FindCommandProgram("\"" + program + ".\" /x", search), program + ".");

    std::string slashed = program;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    EXPECT_EQ(FindCommandProgram(slashed + " /x", search), slashed);

    // Unquoted, a program at an earlier space makes the command ambiguous
    // (Windows would run that one); quoted, the path is taken whole.
    tree.File(apps + "\\Un.exe");
    const ProgramLookup ambiguous = LookUpCommandProgram(program + " /x", search);
    EXPECT_EQ(ambiguous.outcome, ProgramLookup::Outcome::kAmbiguous);
    EXPECT_EQ(ambiguous.program, "");
    EXPECT_EQ(FindCommandProgram("\"" + program + "\" /x", search), program);
}

TEST(FindCommandProgramOnDisk, BareNameComesFromTheSystemFolderNotBesideTheProgram) {
    const std::string system = Query(GetSystemDirectoryA);
    const TempFolder current;
    FileTree tree;
    // Planted beside this executable and in the current directory, where
    // the platform's default search looks first.
    const std::string besideProgram = tree.File(ModuleFolder() + "\\cmd.exe");
    tree.File(current.File("cmd.exe"));
    tree.File(ModuleFolder() + "\\plantedhelper.exe");
    tree.File(current.File("plantedhelper.exe"));
    const ScopedCurrentDirectory inCurrent(current.Path());
    ASSERT_EQ(DefaultSearch("cmd.exe"), besideProgram);

    const ProgramSearch& search = SystemProgramSearch();
    const std::string cmd = FindCommandProgram("cmd.exe /c exit 7", search);
    EXPECT_EQ(cmd, system + "\\cmd.exe");
    EXPECT_EQ(FindCommandProgram("cmd /c exit 7", search), system + "\\cmd.exe");
    EXPECT_EQ(FindCommandProgram("\"CMD\"", search), system + "\\CMD.exe");
    // Wine's 32-bit prefix keeps regedit.exe in the Windows folder only; its
    // 64-bit prefix has one in SysWOW64 too, which then comes first.
    const std::string systemRegedit = system + "\\regedit.exe";
    EXPECT_EQ(FindCommandProgram("regedit /s x.reg", search),
              GetFileAttributesA(systemRegedit.c_str()) != INVALID_FILE_ATTRIBUTES
                  ? systemRegedit
                  : Query(GetWindowsDirectoryA) + "\\regedit.exe");
    for (const char* command : {"plantedhelper.exe", "plantedhelper /x", ".\\plantedhelper.exe"})
        EXPECT_EQ(FindCommandProgram(command, search), "") << command;

    // The program found is the one that runs; the planted file is not one.
    EXPECT_EQ(RunProgram(cmd, "cmd.exe /c exit 7"), 7);
    EXPECT_EQ(RunProgram(besideProgram, "cmd.exe /c exit 7"), -1);
}

TEST(FindCommandProgramOnDisk, OnlyAbsolutePathEntriesAreSearched) {
    const TempFolder current;
    FileTree tree;
    tree.File(current.File("dotted.exe"));
    tree.Folder(current.File("rel"));
    tree.File(current.File("rel\\relative.exe"));
    const std::string listedFolder = tree.Folder(current.File("bin dir"));
    const std::string listed = tree.File(listedFolder + "\\listed.exe");
    const ScopedCurrentDirectory inCurrent(current.Path());
    const ScopedVariable path("PATH",
                              ".;rel;;\"" + listedFolder + "\\\\\";" + Query(GetSystemDirectoryA));
    // The platform's default search would take the relative entries.
    ASSERT_EQ(DefaultSearch("relative.exe"), current.File("rel\\relative.exe"));

    const ProgramSearch& search = SystemProgramSearch();
    EXPECT_EQ(FindCommandProgram("dotted /x", search), "");
    EXPECT_EQ(FindCommandProgram("relative.exe", search), "");
    EXPECT_EQ(FindCommandProgram("rel\\relative.exe", search), "");
    EXPECT_EQ(FindCommandProgram("listed -q", search), listed);
}

TEST(NativeProgramSearch, IsTheSystemSearchWithoutWow64) {
    if (IsWow64()) GTEST_SKIP() << "running under WOW64";
    EXPECT_EQ(&NativeProgramSearch(), &SystemProgramSearch());
    const std::string notepad = Query(GetSystemDirectoryA) + "\\notepad.exe";
    EXPECT_EQ(NativeProgramSearch().MapPath(notepad), notepad);
    EXPECT_EQ(FindCommandProgram("notepad.exe", NativeProgramSearch()), notepad);
}

// Runs in a 64-bit prefix, where this 32-bit program runs under WOW64.
TEST(Wow64NativeProgramSearch, MapsTheSystemFolderToSysnative) {
    if (!IsWow64()) GTEST_SKIP() << "needs WOW64 (a 64-bit prefix)";
    const std::string system = Query(GetSystemDirectoryA);
    const std::string sysnative = Query(GetSystemWindowsDirectoryA) + "\\Sysnative";
    const ProgramSearch& search = NativeProgramSearch();

    EXPECT_EQ(search.MapPath(system + "\\notepad.exe"), sysnative + "\\notepad.exe");
    std::string otherSpelling = system;
    CharUpperBuffA(otherSpelling.data(), static_cast<DWORD>(otherSpelling.size()));
    otherSpelling += "/sub\\x.exe";
    EXPECT_EQ(search.MapPath(otherSpelling), sysnative + "\\sub\\x.exe");
    for (const std::string& unmapped : {system, system + "x\\a.exe", std::string("notepad.exe"),
                                        Query(GetSystemWindowsDirectoryA) + "\\notepad.exe"})
        EXPECT_EQ(search.MapPath(unmapped), unmapped);

    EXPECT_TRUE(search.IsFile(sysnative + "\\notepad.exe"));
    EXPECT_EQ(FindCommandProgram("notepad.exe", search), sysnative + "\\notepad.exe");
    EXPECT_EQ(FindCommandProgram(system + "\\cmd.exe /c exit 7", search), sysnative + "\\cmd.exe");
    EXPECT_EQ(SystemProgramSearch().MapPath(system + "\\cmd.exe"), system + "\\cmd.exe");
    EXPECT_EQ(RunProgram(sysnative + "\\cmd.exe", "cmd.exe /c exit 7"), 7);
}

}  // namespace
