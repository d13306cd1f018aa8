// The program list as the running program shows it: which registrations are
// listed, in which order, the totals line and the state of an empty machine.

#include <map>

#include "resources/resource_ids.h"
#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

namespace {

constexpr COLORREF kTotalsColour = RGB(180, 70, 0);
constexpr char kTotalsFormat[] = "_TotalTextFormat=%d programs installed\r\n";

struct FixtureKey {
    const char* name;
    std::vector<RegistryValue> values;
    bool listed;  // then its item shows its "DisplayName"
};

std::string Command(const std::string& program) {
    return "\"C:\\Program Files\\" + program + "\\unins000.exe\" /SILENT";
}

// Thirty keys: ten that miss the listing rule in one way each, and twenty that
// pass it, some in unusual ways. Written in this order, which is not the
// registry's enumeration order.
std::vector<FixtureKey> ThirtyKeys() {
    std::vector<FixtureKey> keys = {
        {"Only Name", {StringValue("DisplayName", "Only Name")}, false},
        {"Only Command", {StringValue("UninstallString", Command("Only Command"))}, false},
        {"lower case",
         {StringValue("displayname", "lower case"), StringValue("UninstallString", "un.exe")},
         false},
        {"UPPER CASE",
         {StringValue("DISPLAYNAME", "UPPER"), StringValue("UNINSTALLSTRING", "un.exe")},
         false},
        {"Numeric Name",
         {DwordValue("DisplayName", 7), StringValue("UninstallString", "un.exe")},
         false},
        {"Binary Name",
         {BinaryValue("DisplayName", "Bin"), StringValue("UninstallString", "un.exe")},
         false},
        {"Multi Name",
         {MultiStringValue("DisplayName", {"Multi", "Name"}),
          StringValue("UninstallString", "un.exe")},
         false},
        {"Numeric Command",
         {StringValue("DisplayName", "Numeric Command"), DwordValue("UninstallString", 1)},
         false},
        {"Spaced Names",
         {StringValue("Display Name", "Spaced"), StringValue("Uninstall String", "un.exe")},
         false},
        {"Nested Only", {}, false},
        {"Nested Only\\Inner",
         {StringValue("DisplayName", "Inner"), StringValue("UninstallString", "un.exe")},
         false},
        {"Expand Name",
         {ExpandValue("DisplayName", "%ProgramFiles% Tool"),
          StringValue("UninstallString", "un.exe")},
         true},
        {"Expand Command",
         {StringValue("DisplayName", "Expand Command"),
          ExpandValue("UninstallString", "%SystemRoot%\\un.exe")},
         true},
        {"Empty Name",
         {StringValue("DisplayName", ""), StringValue("UninstallString", "un.exe")},
         true},
        {"Empty Command",
         {StringValue("DisplayName", "Empty Command"), StringValue("UninstallString", "")},
         true},
        {"Twin A",
         {StringValue("DisplayName", "Twin"), StringValue("UninstallString", "a.exe")},
         true},
        {"Twin B",
         {StringValue("DisplayName", "Twin"), StringValue("UninstallString", "b.exe")},
         true},
        {"{6F1C2B0A-1D2E-4F30-9A4B-5C6D7E8F9012}",
         {StringValue("DisplayName", "Msi Product"),
          StringValue("UninstallString", "MsiExec.exe /X{6F1C2B0A-1D2E-4F30-9A4B-5C6D7E8F9012}"),
          DwordValue("SystemComponent", 1)},
         true},
        {"Hidden Looking",
         {StringValue("DisplayName", "Hidden Looking"), StringValue("UninstallString", "un.exe"),
          StringValue("ParentKeyName", "OperatingSystem")},
         true},
    };
    // The rest differ only in name and case, to mix the enumeration order.
    const char* plain[] = {"zeta Tool",   "Alpha Suite", "beta Player",  "Mid Key",
                           "_Underscore", "~Tilde",      "0 Digit",      "Zulu Office",
                           "mu Editor",   "Kappa",       "Omega Viewer", "Delta"};
    for (const char* name : plain)
        keys.push_back({name,
                        {StringValue("DisplayName", std::string(name) + " 1.0"),
                         StringValue("UninstallString", Command(name))},
                        true});
    return keys;
}

// The item text each listed key must show, by subkey name.
std::map<std::string, std::string> ListedTexts(const std::vector<FixtureKey>& keys) {
    std::map<std::string, std::string> listed;
    for (const auto& key : keys) {
        if (!key.listed) continue;
        for (const auto& value : key.values)
            if (value.name == "DisplayName") listed[key.name] = value.data;
    }
    return listed;
}

class ProgramListing : public ProgramScenario {};

TEST_F(ProgramListing, ListsTheKeysWithBothValuesInEnumerationOrder) {
    const auto keys = ThirtyKeys();
    for (const auto& key : keys) ASSERT_TRUE(WriteUninstallKey(key.name, key.values)) << key.name;
    const auto enumerated = UninstallSubkeys();
    ASSERT_EQ(enumerated.size(), 30u);  // "Nested Only\Inner" is not a direct subkey

    const auto listed = ListedTexts(keys);
    std::vector<std::string> expected;
    for (const auto& name : enumerated) {
        const auto found = listed.find(name);
        if (found != listed.end()) expected.push_back(found->second);
    }
    ASSERT_EQ(expected.size(), 20u);

    WriteLanguageFile(kTotalsFormat);
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(WindowText(mainWindow), ExpectedTitle());
    const RemoteListView list = ProgramList(mainWindow);
    // The first read asks for the values by name, which the registry matches
    // ignoring case: the keys spelled otherwise show until they are read
    // whole, moments later.
    for (DWORD waited = 0; list.ItemCount() != 20 && waited < kWaitLimitMs; waited += 50) Sleep(50);
    EXPECT_EQ(list.Column(0), expected);
    EXPECT_EQ(list.SelectedItem(), 0);
    ExpectLabelShows(GetDlgItem(mainWindow, IDC_HINT_LABEL), "20 programs installed",
                     kTotalsColour);
}

TEST_F(ProgramListing, EmptyBranchGivesAnEmptyWindow) {
    WriteLanguageFile(kTotalsFormat);
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.SelectedItem(), -1);
    EXPECT_EQ(DetailsList(mainWindow).ItemCount(), 0);
    ExpectLabelShows(GetDlgItem(mainWindow, IDC_HINT_LABEL), "0 programs installed", kTotalsColour);
}

}  // namespace
