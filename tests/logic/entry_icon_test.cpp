#include "inventory/entry_icon.h"

#include <gtest/gtest.h>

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
        {"%SystemRoot%\\System32\\MsiExec.exe /X{1}", nullptr, "C:\\Windows\\System32\\MsiExec.exe",
         0},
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
        entry.values["UninstallString"] = c.command;
        if (c.displayIcon) entry.values["DisplayIcon"] = c.displayIcon;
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
    msi.values["UninstallString"] = "MsiExec.exe /X{1}";
    EXPECT_EQ(ResolveEntryIcon(msi, Expand, files).path, "C:\\Windows\\Sysnative\\MsiExec.exe");
    UninstallEntry icon;
    icon.values["UninstallString"] = "un.exe";
    icon.values["DisplayIcon"] = "%SystemRoot%\\System32\\app.exe,3";
    EXPECT_EQ(ResolveEntryIcon(icon, Expand, files).path, "C:\\Windows\\Sysnative\\app.exe");
}

}  // namespace
