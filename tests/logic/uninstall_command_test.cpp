#include "inventory/uninstall_command.h"

#include <gtest/gtest.h>

#include "inventory/entry_icon.h"
#include "tests/logic/fake_program_search.h"

namespace {

std::string NoExpansion(const std::string& text) { return text; }

// What runs and what the list shows agree: a command stored as REG_EXPAND_SZ
// runs expanded and its program gives the icon; the same text stored as
// REG_SZ is run as written, names no file and gives none.
TEST(CommandToRun, ExpandsOnlyACommandStoredExpandableAndTheIconFollowsIt) {
    FakeProgramSearch files;
    files.AddFile("C:\\Windows\\System32\\un.exe");
    UninstallEntry entry;
    entry.values.Set("UninstallString", "%SystemRoot%\\System32\\un.exe /x");

    UninstallCommand command = CommandToRun(entry, files);
    EXPECT_EQ(command.commandLine, "%SystemRoot%\\System32\\un.exe /x");
    EXPECT_EQ(command.program, "");
    EXPECT_EQ(ResolveEntryIcon(entry, NoExpansion, files).path, "");

    entry.values.Set("UninstallString", ValueOf(entry, "UninstallString"), true);
    command = CommandToRun(entry, files);
    EXPECT_EQ(command.commandLine, "C:\\Windows\\System32\\un.exe /x");
    EXPECT_EQ(command.program, "C:\\Windows\\System32\\un.exe");
    EXPECT_EQ(ResolveEntryIcon(entry, NoExpansion, files).path, command.program);
}

}  // namespace
