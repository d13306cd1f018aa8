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

constexpr char16_t kProductKey[] = u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}";
constexpr char kProductCode[] = "{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}";

// As Windows Installer registers most products: "/I" would repair it.
UninstallEntry InstallerRegistration() {
    UninstallEntry entry;
    entry.keyName = kProductKey;
    entry.numbers.Set("WindowsInstaller", 1);
    entry.values.Set("UninstallString", std::string("MsiExec.exe /I") + kProductCode, true);
    return entry;
}

// The installer's program by full path from the system folder, without
// looking for it; the list's icon follows it after the product's own.
TEST(CommandToRun, AProductOfTheInstallerIsRemovedByItsCode) {
    FakeProgramSearch files;
    files.path = "C:\\Tools";
    files.AddFile("C:\\Tools\\MsiExec.exe");
    const UninstallEntry entry = InstallerRegistration();

    const UninstallCommand command = CommandToRun(entry, files);
    EXPECT_EQ(command.commandLine,
              std::string("\"C:\\Windows\\System32\\msiexec.exe\" /x") + kProductCode);
    EXPECT_EQ(command.program, "C:\\Windows\\System32\\msiexec.exe");
    EXPECT_EQ(UninstallCommandLine(entry, files), command.commandLine);
    EXPECT_TRUE(files.asked.empty()) << files.asked.front();
    const IconLocation icon = ResolveEntryIcon(entry, NoExpansion, files);
    EXPECT_EQ(icon.path, command.program);
    EXPECT_EQ(icon.productCode, kProductCode);

    // A 64-bit registration's program is where a 64-bit program sees it.
    files.mapFrom = "C:\\Windows\\System32\\";
    files.mapTo = "C:\\Windows\\Sysnative\\";
    EXPECT_EQ(CommandToRun(entry, files).program, "C:\\Windows\\Sysnative\\msiexec.exe");
    EXPECT_EQ(CommandToRun(entry, files).commandLine, command.commandLine);

    // Without a system folder nothing is started.
    files.system.clear();
    EXPECT_EQ(CommandToRun(entry, files).program, "");
    EXPECT_TRUE(files.asked.empty());
}

// Without the installer's mark the stored command runs, as for any program,
// and a DisplayIcon keeps naming the icon.
TEST(CommandToRun, WithoutTheMarkTheStoredCommandRuns) {
    FakeProgramSearch files;
    files.AddFile("C:\\Windows\\System32\\msiexec.exe");
    UninstallEntry entry = InstallerRegistration();
    entry.numbers = {};
    const UninstallCommand command = CommandToRun(entry, files);
    EXPECT_EQ(command.commandLine, std::string("MsiExec.exe /I") + kProductCode);
    EXPECT_EQ(command.program, "C:\\Windows\\System32\\MsiExec.exe");
    EXPECT_EQ(ResolveEntryIcon(entry, NoExpansion, files).productCode, "");

    entry = InstallerRegistration();
    entry.values.Set("DisplayIcon", "C:\\App\\app.ico");
    const IconLocation icon = ResolveEntryIcon(entry, NoExpansion, files);
    EXPECT_EQ(icon.path, "C:\\App\\app.ico");
    EXPECT_EQ(icon.productCode, "");
}

}  // namespace
