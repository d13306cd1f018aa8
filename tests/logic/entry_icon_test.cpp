#include "inventory/entry_icon.h"

#include <gtest/gtest.h>

#include "inventory/local_files_only.h"
#include "tests/logic/fake_program_search.h"

namespace {

// Expands the one reference the cases use, as the path macros would.
std::string Expand(const std::string& text) {
    const std::string reference = "%SystemRoot%";
    const auto at = text.find(reference);
    return at == std::string::npos
               ? text
               : text.substr(0, at) + "C:\\Windows" + text.substr(at + reference.size());
}

TEST(ResolveEntryIcon, DisplayIconFirstThenTheCommandsProgram) {
    FakeProgramSearch files;
    files.AddFile("C:\\Windows\\System32\\msiexec.exe");
    files.AddFile("C:\\Program Files\\App\\uninst.exe");
    files.AddFile("C:\\Program Files\\Two Words\\un.exe");
    files.AddFile("C:\\Program Files\\Three Words\\un.exe");
    files.AddFile("C:\\Program Files\\Three.exe");
    const struct {
        const char* command;
        const char* displayIcon;  // nullptr: the value is absent
        const char* path;
        int index;
    } cases[] = {
        // The most common command: a quoted path with spaces and arguments.
        {"\"C:\\Program Files\\App\\uninst.exe\" /x", nullptr, "C:\\Program Files\\App\\uninst.exe",
         0},
        // Unquoted with spaces: the one text that names a file.
        {"C:\\Program Files\\Two Words\\un.exe /S", nullptr, "C:\\Program Files\\Two Words\\un.exe",
         0},
        {"MsiExec.exe /X{1234}", nullptr, "C:\\Windows\\System32\\MsiExec.exe", 0},
        // The command's program as Uninstall would start it: a REG_SZ command
        // is run as written, so its reference names no file.
        {"%SystemRoot%\\System32\\MsiExec.exe /X{1}", nullptr, "", 0},
        {"C:\\no\\such.exe", nullptr, "", 0},
        // Two texts of the command name files: which program it means is a
        // guess, and no guess gives its icon.
        {"C:\\Program Files\\Three Words\\un.exe /S", nullptr, "", 0},
        {"\"C:\\App\\Un.exe\" /x", "\"C:\\Program Files\\App\\app.exe\",0",
         "C:\\Program Files\\App\\app.exe", 0},
        {"un.exe", "C:\\App\\App.ico,1", "C:\\App\\App.ico", 1},
        {"un.exe", "\"C:\\App\\App.exe\",-101", "C:\\App\\App.exe", -101},
        {"un.exe", "%SystemRoot%\\Sys.exe,2", "C:\\Windows\\Sys.exe", 2},
        {"un.exe", "C:\\a,b\\App.exe", "C:\\a,b\\App.exe", 0},
        // A DisplayIcon of only blanks and quotes names nothing: the command decides.
        {"MsiExec.exe /X{1}", " \" \"", "C:\\Windows\\System32\\MsiExec.exe", 0},
    };
    for (const auto& c : cases) {
        UninstallEntry entry;
        entry.values.Set("UninstallString", c.command);
        if (c.displayIcon) entry.values.Set("DisplayIcon", c.displayIcon);
        const IconLocation icon = ResolveEntryIcon(entry, Expand, files);
        EXPECT_EQ(icon.path, c.path) << c.command << " | " << (c.displayIcon ? c.displayIcon : "-");
        EXPECT_EQ(icon.index, c.index) << c.command;
    }
    EXPECT_EQ(ResolveEntryIcon(UninstallEntry{}, Expand, files).path, "");
}

// A 64-bit registration's files are where a 64-bit program sees them.
TEST(ResolveEntryIcon, PathsLeadWhereTheSearchMapsThem) {
    FakeProgramSearch files;
    files.mapFrom = "C:\\Windows\\System32\\";
    files.mapTo = "C:\\Windows\\Sysnative\\";
    files.AddFile("C:\\Windows\\Sysnative\\msiexec.exe");
    UninstallEntry msi;
    msi.values.Set("UninstallString", "MsiExec.exe /X{1}");
    EXPECT_EQ(ResolveEntryIcon(msi, Expand, files).path, "C:\\Windows\\Sysnative\\MsiExec.exe");
    UninstallEntry icon;
    icon.values.Set("UninstallString", "un.exe");
    icon.values.Set("DisplayIcon", "%SystemRoot%\\System32\\app.exe,3");
    EXPECT_EQ(ResolveEntryIcon(icon, Expand, files).path, "C:\\Windows\\Sysnative\\app.exe");
}

// No file of the network is looked at, neither to find a command's program
// nor for an icon: a server that does not answer would hold the scan up.
TEST(ResolveEntryIcon, NeverLooksAtTheNetwork) {
    FakeProgramSearch files;
    files.remoteDrives = "R";
    files.path = "\\\\server\\tools;R:\\bin;C:\\Tools";
    files.AddFile("\\\\server\\share\\un.exe");
    files.AddFile("R:\\Apps\\un.exe");
    files.AddFile("C:\\Tools\\helper.exe");
    const LocalFilesOnly local(files);
    const struct {
        const char* command;
        const char* displayIcon;  // nullptr: none
        const char* path;
    } cases[] = {
        {"\\\\server\\share\\un.exe /x", nullptr, ""},
        {"//server/share/un.exe", nullptr, ""},
        {"\\\\?\\UNC\\server\\share\\un.exe", nullptr, ""},
        {"R:\\Apps\\un.exe", nullptr, ""},
        {"helper.exe", nullptr, "C:\\Tools\\helper.exe"},
        {"C:\\Tools\\helper.exe", "\\\\server\\share\\app.ico", ""},
        {"C:\\Tools\\helper.exe", "r:\\apps\\app.exe,1", ""},
    };
    for (const auto& c : cases) {
        UninstallEntry entry;
        entry.values.Set("UninstallString", c.command);
        if (c.displayIcon) entry.values.Set("DisplayIcon", c.displayIcon);
        files.asked.clear();
        EXPECT_EQ(ResolveEntryIcon(entry, Expand, local).path, c.path) << c.command;
        for (const std::string& asked : files.asked)
            EXPECT_FALSE(files.IsRemote(asked)) << c.command << " looked at " << asked;
    }
}

TEST(IsNetworkPath, UncPathsInEverySpelling) {
    for (const char* remote : {"\\\\server\\share\\a.exe", "//server/share", "\\/server",
                               "\\\\?\\UNC\\server\\share", "\\\\.\\unc\\server\\x"})
        EXPECT_TRUE(IsNetworkPath(remote)) << remote;
    for (const char* local :
         {"C:\\a.exe", "\\\\?\\C:\\a.exe", "\\\\.\\C:\\a.exe", "\\a.exe", "a.exe", "", "\\\\"})
        EXPECT_FALSE(IsNetworkPath(local)) << local;
}

}  // namespace
