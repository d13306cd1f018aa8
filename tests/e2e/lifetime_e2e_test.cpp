// How the running program ends: closed by the user with exit code 2, and a
// second start that only reports the first one and ends with exit code 0.

#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

namespace {

// One way of closing the main window, named for failure messages.
struct CloseAction {
    const char* name;
    void (*close)(HWND mainWindow);
};

// Each route must end the program the same way, with exit code 2.
const CloseAction kCloseActions[] = {
    {"Esc key", [](HWND window) { PressEscape(window); }},
    {"close box", [](HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"cancel command", [](HWND window) { PressDialogButton(window, IDCANCEL); }},
};

class ProgramLifetime : public ProgramScenario {
protected:
    void SetUp() override {
        ProgramScenario::SetUp();
        // One registration with both a name and a command, so the program starts with one listed
        // item.
        ASSERT_TRUE(WriteUninstallKey("Sample", {StringValue("DisplayName", "Sample 1.0"),
                                                 StringValue("UninstallString", "un.exe")}));
    }
};

TEST_F(ProgramLifetime, ClosingTheMainWindowEndsWithExitCode2) {
    for (const CloseAction& action : kCloseActions) {
        // Each close action gets a fresh start of the program within this one test.
        const HWND mainWindow = StartProgram();
        ASSERT_NE(mainWindow, nullptr) << action.name << ": " << program.Describe();
        SaveScenarioScreenshot();
        action.close(mainWindow);
        // WaitForExit returns the process's exit code.
        EXPECT_EQ(program.WaitForExit(), 2u) << action.name;
        // Ends the process in case closing failed, so that the next loop's start does not meet a
        // program that is still running.
        program.Terminate();
    }
}

struct SecondStartCase {
    const char* name;
    const char* language;  // the [String] section, or null for no language file
    const char* caption;
    const char* text;
};

// Listings and failure messages name the case by its name.
void PrintTo(const SecondStartCase& c, std::ostream* out) { *out << c.name; }

// Without a language file the message box shows the keys themselves; with one, it shows their
// translations.
const SecondStartCase kSecondStarts[] = {
    {"NoLanguageFile", nullptr, "_AppName", "_AlreadyRunningAnInstance"},
    {"Translated",
     "_AppName=Uninstaller\r\n_AlreadyRunningAnInstance=Uninstaller is running already.\r\n",
     "Uninstaller", "Uninstaller is running already."},
};

class SecondStart : public ProgramLifetime, public testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, ReportsTheRunningInstanceAndEndsWithExitCode0) {
    const SecondStartCase& c = GetParam();
    if (c.language) WriteLanguageFile(c.language);
    const HWND firstWindow = StartProgram();
    ASSERT_NE(firstWindow, nullptr) << program.Describe();

    // Started while the first instance still runs, so it is the second start.
    const ProgramProcess second = ProgramProcess::Start(Executable());
    ASSERT_TRUE(second);
    const HWND box = second.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    // The box is owned by no window of either instance.
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    const MessageBoxContent content = ReadMessageBox(box);
    EXPECT_EQ(content.caption, c.caption);
    EXPECT_EQ(content.text, c.text);
    // The second instance shows nothing else.
    EXPECT_EQ(second.WaitForWindow(IsMainWindow, 0), nullptr);
    SaveScenarioScreenshot();

    // Pressing OK ends only the second instance; the first keeps its window visible and its title
    // unchanged.
    PressDialogButton(box, IDOK);
    EXPECT_EQ(second.WaitForExit(), 0u);
    EXPECT_TRUE(program.IsRunning());
    EXPECT_TRUE(IsWindowVisible(firstWindow));
    EXPECT_EQ(WindowText(firstWindow), ExpectedTitle());
}

INSTANTIATE_TEST_SUITE_P(, SecondStart, testing::ValuesIn(kSecondStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
