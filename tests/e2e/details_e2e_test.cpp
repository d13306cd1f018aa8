// The details list of the running program: one row per string value of the
// selected registration, in byte-wise name order, replaced on every selection.

#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Pairs an item's text in the program list with the exact rows the details list must show for it:
// name and value, in order.
struct Registration {
    const char* name;
    Rows rows;
};

// The registrations of fixtures/details.reg as their details must show them.
const Registration kRegistrations[] = {
    {"Alpha Details 2.0",
     {
         {"", "Default text"},
         {"DisplayIcon", "C:\\windows\\notepad.exe,0"},
         {"DisplayName", "Alpha Details 2.0"},
         {"InstallLocation", "%ProgramFiles%\\Alpha"},
         {"Publisher", "Alpha Soft"},
         {"UninstallString", "\"C:\\Program Files\\Alpha\\unins000.exe\" /x"},
         {"Zeta", "an upper-case Z sorts before every lower-case letter"},
         {"aboutUrl", "http://alpha.example/"},
         {"\xDC"
          "berblick",
          "a byte above 0x7F sorts after every ASCII letter"},
     }},
    {"Beta Details",
     {
         {"DisplayName", "Beta Details"},
         {"DisplayVersion", "3.1"},
         {"UninstallString", "MsiExec.exe /X{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}"},
     }},
    {"Gamma Details",
     {
         {"DisplayName", "Gamma Details"},
         {"Readme", "%SystemRoot%\\gamma.txt"},
         {"URLInfoAbout", "http://gamma.example/"},
         {"UninstallString", "C:\\Gamma\\un.exe"},
     }},
};

class EntryDetails : public ProgramScenario {
protected:
    // Each test starts from exactly the three fixture registrations, so that list items 0 to 2
    // match kRegistrations by index.
    void SetUp() override {
        ProgramScenario::SetUp();
        ASSERT_TRUE(ImportRegistryFile(FixturePath("details.reg")));
        // The first subkey is "Alpha Details", but its item text is expected to be "Alpha Details
        // 2.0", its DisplayName value.
        ASSERT_EQ(UninstallSubkeys(),
                  (std::vector<std::string>{"Alpha Details", "Beta Details", "Gamma Details"}));
    }
};

TEST_F(EntryDetails, FirstItemIsSelectedWithItsStringValuesInByteOrder) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    // The first item must already be selected and its details filled before any input.
    EXPECT_EQ(ProgramList(mainWindow).SelectedItem(), 0);
    EXPECT_EQ(DetailsList(mainWindow).Rows(), kRegistrations[0].rows);
}

TEST_F(EntryDetails, SelectingAnotherItemReplacesTheRows) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView programs = ProgramList(mainWindow);
    // Three items are required because the loop below indexes kRegistrations by list position.
    ASSERT_EQ(programs.ItemCount(), 3);
    // Every change of selection, including the way back to the first item.
    for (int item : {2, 1, 0, 1}) {
        const Registration& expected = kRegistrations[item];
        // Checking the text before selecting confirms that list order still matches
        // kRegistrations, so a mismatch in rows points to the details list and not to the
        // ordering.
        ASSERT_EQ(programs.ItemText(item), expected.name);
        ASSERT_TRUE(programs.Select(item));
        EXPECT_EQ(programs.SelectedItem(), item);
        // Streaming the name shows which selection step failed.
        EXPECT_EQ(DetailsList(mainWindow).Rows(), expected.rows) << expected.name;
    }
}

}  // namespace
