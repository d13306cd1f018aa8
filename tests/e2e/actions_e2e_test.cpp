// The entry actions of the running program: starting an entry's uninstaller
// and rescanning after it, and removing a registration from the list.

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/support/registry_fixture.h"

namespace {

// The name of the helper's registration key, which also goes into the helper's command as its
// /KEY= argument.
constexpr char kHelperKey[] = "Fake App";
// The colour ExpectLabelShows expects the hint label to draw the totals text in.
constexpr COLORREF kTotalsColour = RGB(180, 70, 0);
// The display name the list shows in its first column for the helper.
constexpr char kHelperName[] = "Fake App 2.1";

// The index of the first exact match, so with duplicate texts the earliest wins; -1 when no text
// matches.
int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

// The texts without the one at the index (all of them for an index of -1).
std::vector<std::string> Without(std::vector<std::string> texts, int index) {
    // The vector is taken by value, so the caller's copy stays as it was: {"a", "b", "c"} with
    // index 1 gives {"a", "c"}.
    if (index >= 0) texts.erase(texts.begin() + index);
    return texts;
}

// Posting returns at once, whereas a sent message would block this thread until the program's
// button handler finished; the result is only whether the message was queued.
bool ClickButton(HWND mainWindow, int id) {
    return PostMessageA(GetDlgItem(mainWindow, id), BM_CLICK, 0, 0) != 0;
}

// -- Uninstall ---------------------------------------------------------------

enum class Trigger { kButton, kContextMenu };

// One run of the parameterised uninstall test: the name becomes the test's name, the trigger picks
// button or menu, and otherKeys are registered besides the helper.
struct UninstallCase {
    const char* name;
    Trigger trigger;
    std::vector<std::string> otherKeys;  // beside the helper's registration
};

// GoogleTest calls this to print the parameter in failure messages, which shows the case's name
// instead of the struct's raw bytes.
void PrintTo(const UninstallCase& c, std::ostream* out) { *out << c.name; }

const UninstallCase kUninstallCases[] = {
    // The helper's item lies between two others: its successor moves up.
    {"ButtonInTheMiddle", Trigger::kButton, {"Alpha Tool", "Zulu Tool"}},
    // The helper's item is the last: the new last item is selected.
    {"ContextMenuOnTheLast", Trigger::kContextMenu, {"Alpha Tool", "Beta Tool"}},
};

// The helper lies in a folder whose path has spaces, as installed programs do.
class UninstallLaunch : public ActionScenario {
protected:
    // The base set-up goes first; then the fake uninstaller is copied as unins000.exe into "Fake
    // Vendor\Fake App" below the temporary folder, and its quoted path plus arguments becomes the
    // stored uninstall command.
    void SetUp() override {
        ActionScenario::SetUp();
        vendor_ = std::make_unique<FolderTree>("Fake Vendor");
        helperFolder_ = vendor_->Folder("Fake App");
        ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(),
                              (helperFolder_ + "\\unins000.exe").c_str(), FALSE));
        command_ = "\"" + helperFolder_ + "\\unins000.exe\" /S /LOG=x /KEY=\"" + kHelperKey + "\"";
        // find(' ') returns the first space; it equals the place of " /S" only when no space comes
        // earlier, meaning the quoted path has none and the case of a spaced path would go
        // untested.
        ASSERT_NE(command_.find(' '), command_.find(" /S")) << "the path has no space";
        ASSERT_TRUE(WriteRegistration(kHelperKey, kHelperName, command_));
        // The notices and questions are compared with EnglishText, so the program must read the
        // English texts.
        CopyEnglishLanguageFile();
    }

    // The tests read this log as one line for each run of the helper, holding the command line it
    // was started with.
    std::vector<std::string> HelperCalls() const {
        return ReadLines(helperFolder_ + "\\calls.log");
    }
    std::vector<std::string> HelperWindowStates() const {
        return ReadLines(helperFolder_ + "\\window.log");
    }

    // Protected, so the tests can compare the helper's log with it and write a changed version of
    // it.
    std::string command_;

private:
    // Created in SetUp after the base set-up; the tree and everything the helper wrote in it go
    // when the fixture is destroyed.
    std::unique_ptr<FolderTree> vendor_;
    std::string helperFolder_;
};

class UninstallThroughTheHelper : public UninstallLaunch,
                                  public testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallThroughTheHelper, RunsTheStoredCommandOnceThenRescansAndRestores) {
    const UninstallCase& c = GetParam();
    for (const std::string& key : c.otherKeys)
        ASSERT_TRUE(WriteRegistration(key, key + " 1.0", "C:\\no\\un.exe"));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    const std::vector<std::string> before = list.Column(0);
    // One item for each other key plus the helper's.
    ASSERT_EQ(before.size(), c.otherKeys.size() + 1);
    const int helper = IndexOf(before, kHelperName);
    ASSERT_GE(helper, 0);

    if (c.trigger == Trigger::kButton) {
        ASSERT_TRUE(list.Select(helper));
        // The action waits for the helper on the program's own thread: post.
        ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    } else {
        const HWND menu = OpenEntryMenu(mainWindow, helper);
        ASSERT_NE(menu, nullptr) << program.Describe();
        // The right click itself selects the item the menu is for.
        ASSERT_EQ(list.SelectedItem(), helper);
        ChooseEntryCommand(menu, EntryCommand::kUninstall);
    }

    // Seeing a log line is the first sign that the program launched the helper.
    ASSERT_TRUE(WaitUntil([&] { return !HelperCalls().empty(); })) << "the helper did not run";
    // Restored last, after the rescan.
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(mainWindow); }));
    ASSERT_TRUE(Responds(mainWindow));
    // Exactly one run, with the stored command verbatim, quotes and arguments included.
    EXPECT_EQ(HelperCalls(), std::vector<std::string>{command_});
    EXPECT_EQ(HelperWindowStates(), std::vector<std::string>{"minimised"});
    // After the rescan the helper's registration is gone, and the list has lost its item and only
    // that one.
    EXPECT_FALSE(KeyExists(RegistrationKey(kHelperKey)));
    const std::vector<std::string> after = Without(before, helper);
    EXPECT_EQ(list.Column(0), after);
    // ButtonInTheMiddle: helper at 1, two items left, so min(1, 1) selects Zulu, which moved up;
    // ContextMenuOnTheLast: helper at 2, so min(2, 1) selects the new last item.
    EXPECT_EQ(list.SelectedItem(), std::min(helper, static_cast<int>(after.size()) - 1));
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
}

// The prefix is empty, and each case's name is used as the test's name.
INSTANTIATE_TEST_SUITE_P(, UninstallThroughTheHelper, testing::ValuesIn(kUninstallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallLaunch, CommandThatCannotStartIsReportedAndStillRescans) {
    // The executable does not exist, so starting the command fails.
    const std::string broken = "C:\\no\\such\\un.exe /x";
    ASSERT_TRUE(WriteRegistration("Broken App", "Broken App", broken));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    const int item = IndexOf(list.Column(0), "Broken App");
    ASSERT_GE(item, 0);
    ASSERT_TRUE(list.Select(item));
    // Registered after the first scan: only a rescan can list it.
    ASSERT_TRUE(WriteRegistration("New Arrival", "New Arrival", "un.exe"));

    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(GetWindow(notice, GW_OWNER), mainWindow);
    const MessageBoxContent content = ReadMessageBox(notice);
    EXPECT_EQ(content.caption, EnglishText("_AppName"));
    // The failure text, an empty line, then the command the program tried to run.
    EXPECT_EQ(content.text, EnglishText("_UninstallFailed") + "\r\n\r\n" + broken);
    EXPECT_FALSE(IsIconic(mainWindow)) << "the notice must be seen";
    SaveScenarioScreenshot();
    PressDialogButton(notice, IDOK);

    // Three items after the rescan: the helper from SetUp, Broken App and New Arrival.
    ASSERT_TRUE(WaitUntil([&] { return list.ItemCount() == 3; })) << "no rescan";
    ASSERT_TRUE(WaitUntil([&] { return !IsIconic(mainWindow); }));
    ASSERT_TRUE(Responds(mainWindow));
    EXPECT_GE(IndexOf(list.Column(0), "New Arrival"), 0);
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    // The failing command did not make the program start the helper.
    EXPECT_TRUE(HelperCalls().empty());
}

TEST_F(UninstallLaunch, WithoutSelectionOnlyTellsTheUser) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    // The list starts with an item selected, so the selection is cleared in the program's own
    // memory.
    ASSERT_TRUE(DeselectAllItems(GetDlgItem(mainWindow, IDC_PROGRAM_LIST), program.Handle()));
    ASSERT_EQ(list.SelectedItem(), -1);

    PressDialogButton(mainWindow, IDC_UNINSTALL);
    const HWND box = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(box, nullptr) << "no notice";
    EXPECT_EQ(GetWindow(box, GW_OWNER), mainWindow);
    const MessageBoxContent content = ReadMessageBox(box);
    EXPECT_EQ(content.caption, EnglishText("_AppName"));
    EXPECT_EQ(content.text, EnglishText("_NoItemBeSelected"));
    SaveScenarioScreenshot();
    PressDialogButton(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return MessageBoxes(program.Id()).empty(); }));
    ASSERT_TRUE(Responds(mainWindow));

    EXPECT_TRUE(HelperCalls().empty());
    EXPECT_TRUE(KeyExists(RegistrationKey(kHelperKey)));
    // The helper's registration is the only one, and it is still listed.
    EXPECT_EQ(list.ItemCount(), 1);
    EXPECT_FALSE(IsIconic(mainWindow));
}

// What runs is the command of the registration the user saw: one changed
// since the scan runs nothing, and the list shows it as it is now.
TEST_F(UninstallLaunch, ACommandChangedSinceTheScanRunsNothing) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    // The helper's is the only registration, so item 0 is the one whose command is changed next.
    ASSERT_TRUE(list.Select(0));
    // The command now differs from the one the scan read, by an added argument.
    ASSERT_TRUE(WriteRegistration(kHelperKey, kHelperName, command_ + " /EXTRA"));
    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_RegistrationChanged"));
    PressDialogButton(notice, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return MessageBoxes(program.Id()).empty(); }));
    ASSERT_TRUE(Responds(mainWindow));
    EXPECT_TRUE(HelperCalls().empty());
    EXPECT_TRUE(KeyExists(RegistrationKey(kHelperKey)));
    EXPECT_FALSE(IsIconic(mainWindow));
    // The details pane shows the registration as it is now, with the changed command.
    const auto rows = DetailsList(mainWindow).Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        std::make_pair(std::string("UninstallString"), command_ + " /EXTRA")),
              rows.end());
}

TEST_F(UninstallLaunch, ARegistrationGoneSinceTheScanRunsNothingAndTheListIsReadAgain) {
    ASSERT_TRUE(WriteRegistration("Other", "Other 1.0", "C:\\no\\un.exe"));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    // The helper and Other.
    ASSERT_EQ(list.ItemCount(), 2);
    ASSERT_TRUE(list.Select(IndexOf(list.Column(0), kHelperName)));
    // The key is deleted after the scan, so the list still shows it when the button is clicked.
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, RegistrationKey(kHelperKey).c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_RegistrationGone"));
    PressDialogButton(notice, IDOK);
    // Reading the list again leaves only Other.
    EXPECT_TRUE(WaitUntil([&] { return list.ItemCount() == 1; }));
    EXPECT_TRUE(HelperCalls().empty());
}

// -- Remove from list --------------------------------------------------------

struct Registration {
    std::string key;
    std::string displayName;
    std::string command;
    std::string publisher;
};

// Five registrations whose key names keep the enumeration order; the third
// has a subkey, which goes with it.
const Registration kFive[] = {
    {"Entry 1", "First Program", "C:\\one\\un.exe", "One Soft"},
    {"Entry 2", "Second Program", "C:\\two\\un.exe /x", "Two Soft"},
    {"Entry 3", "Third Program", "\"C:\\Program Files\\Three\\un.exe\"", "Three Soft"},
    {"Entry 4", "Fourth Program", "MsiExec.exe /X{4}", "Four Soft"},
    {"Entry 5", "Fifth Program", "C:\\five\\un.exe", "Five Soft"},
};
// The index of "Entry 3", the registration given a Nested subkey.
constexpr int kNested = 2;

// The rows the details pane is expected to show for the registration, in this order.
std::vector<std::pair<std::string, std::string>> DetailsOf(const Registration& r) {
    return {
        {"DisplayName", r.displayName}, {"Publisher", r.publisher}, {"UninstallString", r.command}};
}

// The totals line for this many listed programs.
std::string Totals(int count) {
    // The language file's text is used as a printf format for the count; 16 extra bytes hold any
    // int's digits and sign plus the terminating null.
    const std::string format = EnglishText("_TotalTextFormat");
    std::vector<char> text(format.size() + 16);
    std::snprintf(text.data(), text.size(), format.c_str(), count);
    return text.data();
}

std::string Question(const std::string& itemText) {
    const std::string format = EnglishText("_ConfirmRemove");
    // Replacing the format's %s (2 characters) with the item's text needs at most format length
    // minus 2 plus text length plus 1 for the null, so this size is enough.
    std::vector<char> text(format.size() + itemText.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), itemText.c_str());
    return text.data();
}

class RemoveFromList : public ActionScenario {
protected:
    // Each registration carries a Publisher value, so the details pane has three rows; the Nested
    // subkey has a DisplayName but is not expected among the listed items.
    void SetUp() override {
        ActionScenario::SetUp();
        for (const Registration& r : kFive)
            ASSERT_TRUE(WriteRegistration(r.key, r.displayName, r.command,
                                          {StringValue("Publisher", r.publisher)}));
        ASSERT_TRUE(WriteUninstallKey(std::string(kFive[kNested].key) + "\\Nested",
                                      {StringValue("DisplayName", "Nested")}));
        CopyEnglishLanguageFile();
    }
    void TearDown() override {
        // A key a test left protected has its protection lifted and is deleted here, before the
        // base tear-down runs.
        if (!protectedKey_.empty()) {
            EXPECT_TRUE(UnprotectAndDeleteKey(protectedKey_));
        }
        ActionScenario::TearDown();
    }

    // Starts the program with the five items listed in order.
    HWND StartWithFive() {
        const HWND mainWindow = StartProgram();
        if (!mainWindow) return nullptr;
        std::vector<std::string> names;
        for (const Registration& r : kFive) names.push_back(r.displayName);
        EXPECT_EQ(ProgramList(mainWindow).Column(0), names);
        return mainWindow;
    }

    // Selects the item, clicks Remove From List and reads the question box.
    HWND AskToRemove(HWND mainWindow, int item, MessageBoxContent& content) {
        EXPECT_TRUE(ProgramList(mainWindow).Select(item));
        EXPECT_TRUE(ClickButton(mainWindow, IDC_REMOVE_FROM_LIST));
        const HWND box = program.WaitForWindow(IsMessageBox);
        if (box) content = ReadMessageBox(box);
        return box;
    }

    // Answers the box and waits until the program has finished the action.
    void Answer(HWND mainWindow, HWND box, int button) {
        PressDialogButton(box, button);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_TRUE(Responds(mainWindow));
    }

    // Holds the path of a key whose deletion is denied; empty when none is, and cleared by a test
    // that removes the key itself.
    std::string protectedKey_;
};

TEST_F(RemoveFromList, ConfirmedRemovalKeepsItemsAndEntriesAligned) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);

    // The uninstall branch's subkey names before the removal, to show that only the chosen key
    // goes.
    std::vector<std::string> keys = UninstallSubkeys();
    MessageBoxContent question;
    HWND box = AskToRemove(mainWindow, kNested, question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), mainWindow);
    EXPECT_EQ(question.caption, EnglishText("_AppName"));
    EXPECT_EQ(question.text, Question(kFive[kNested].displayName));
    Answer(mainWindow, box, IDOK);

    EXPECT_FALSE(KeyExists(RegistrationKey(kFive[kNested].key)));
    EXPECT_FALSE(KeyExists(RegistrationKey(std::string(kFive[kNested].key) + "\\Nested")));
    // The expected names: the same list without Entry 3.
    keys = Without(keys, IndexOf(keys, kFive[kNested].key));
    EXPECT_EQ(UninstallSubkeys(), keys) << "another key went too";
    EXPECT_EQ(list.Column(0), (std::vector<std::string>{"First Program", "Second Program",
                                                        "Fourth Program", "Fifth Program"}));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    // The item now at that place is selected and shown, and the totals follow.
    EXPECT_EQ(list.SelectedItem(), kNested);
    // kNested + 1 is Fourth Program, which moved up into place 2.
    EXPECT_EQ(DetailsList(mainWindow).Rows(), DetailsOf(kFive[kNested + 1]));
    ExpectLabelShows(GetDlgItem(mainWindow, IDC_HINT_LABEL), Totals(4), kTotalsColour);

    // Item 2 is now the fourth program, for the details and for the next removal.
    ASSERT_TRUE(DeselectAllItems(GetDlgItem(mainWindow, IDC_PROGRAM_LIST), program.Handle()));
    ASSERT_TRUE(list.Select(kNested));
    EXPECT_EQ(DetailsList(mainWindow).Rows(), DetailsOf(kFive[kNested + 1]));
    box = AskToRemove(mainWindow, kNested, question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(question.text, Question(kFive[kNested + 1].displayName));
    // Cancelling the second question leaves all four items.
    Answer(mainWindow, box, IDCANCEL);
    EXPECT_EQ(list.ItemCount(), 4);
}

// Removals from the end, the middle and the front down to an empty list:
// each time the item now at that place (or the new last) is selected, the
// details show its registration and the totals count the rest; at the end
// the details are empty.
TEST_F(RemoveFromList, EveryRemovalUpdatesSelectionDetailsAndTotals) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    const HWND totals = GetDlgItem(mainWindow, IDC_HINT_LABEL);
    std::vector<int> remaining = {0, 1, 2, 3, 4};  // indices into kFive
    std::vector<std::string> keys = UninstallSubkeys();
    // Traced: remove Fifth (4), select min(4, 3) = 3; remove Second (1), select 1; remove First
    // (0), select 0; remove Fifth's predecessor at 1, select min(1, 0) = 0; remove the last at 0
    // and stop.
    for (int item : {4, 1, 0, 1, 0}) {
        MessageBoxContent question;
        const HWND box = AskToRemove(mainWindow, item, question);
        ASSERT_NE(box, nullptr) << "no question; the program " << program.Describe();
        // remaining maps a place in the list to its index in kFive, so the question names the item
        // currently at that place.
        ASSERT_EQ(question.text, Question(kFive[remaining[item]].displayName));
        Answer(mainWindow, box, IDOK);
        EXPECT_FALSE(KeyExists(RegistrationKey(kFive[remaining[item]].key)));
        keys = Without(keys, IndexOf(keys, kFive[remaining[item]].key));
        EXPECT_EQ(UninstallSubkeys(), keys) << "another key went too";
        remaining.erase(remaining.begin() + item);

        std::vector<std::string> names;
        for (int r : remaining) names.push_back(kFive[r].displayName);
        ASSERT_EQ(list.Column(0), names);
        ExpectLabelShows(totals, Totals(static_cast<int>(remaining.size())), kTotalsColour);
        // With no item left there is nothing selected and no details to compare; the checks after
        // the loop cover that.
        if (remaining.empty()) break;
        const int selected = std::min(item, static_cast<int>(remaining.size()) - 1);
        EXPECT_EQ(list.SelectedItem(), selected);
        EXPECT_EQ(DetailsList(mainWindow).Rows(), DetailsOf(kFive[remaining[selected]]))
            << "after removing item " << item;
    }
    EXPECT_EQ(list.SelectedItem(), -1);
    EXPECT_EQ(DetailsList(mainWindow).ItemCount(), 0);
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
}

TEST_F(RemoveFromList, CancelChangesNothing) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const std::vector<std::string> before = ProgramList(mainWindow).Column(0);
    MessageBoxContent question;
    const HWND box = AskToRemove(mainWindow, 1, question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(question.text, Question(kFive[1].displayName));
    Answer(mainWindow, box, IDCANCEL);
    EXPECT_TRUE(KeyExists(RegistrationKey(kFive[1].key)));
    EXPECT_EQ(ProgramList(mainWindow).Column(0), before);
    EXPECT_EQ(ProgramList(mainWindow).SelectedItem(), 1);
}

TEST_F(RemoveFromList, LongDisplayNameIsAskedAboutInFull) {
    // The name starts with 10 characters and grows to 300; each added letter comes from the
    // current length, so the first is 'a' + 10 % 26, which is 'k'.
    std::string longName = "Long Name ";
    while (longName.size() < 300) longName += static_cast<char>('a' + longName.size() % 26);
    // The key name only has to be unique among the registrations.
    ASSERT_TRUE(WriteRegistration("Entry 0 Long", longName, "un.exe"));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    // An exact match is found only when the list shows the name untruncated.
    const int item = IndexOf(list.Column(0), longName);
    ASSERT_GE(item, 0) << "the item does not show the whole name";

    MessageBoxContent question;
    const HWND box = AskToRemove(mainWindow, item, question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(question.text, Question(longName));
    SaveScenarioScreenshot();
    Answer(mainWindow, box, IDCANCEL);
}

// Wine refuses the deletion only to a key whose access list denies everything
// to everyone, reading included: the key is protected so once the program has
// listed it.
TEST_F(RemoveFromList, KeyThatCannotBeDeletedKeepsItsItemAndIsReported) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    protectedKey_ = RegistrationKey(kFive[1].key);
    // A protected access list with one entry that denies generic all access to Everyone, inherited
    // by subkeys and values.
    ASSERT_TRUE(SetKeyAccess(protectedKey_, "D:P(D;OICI;GA;;;WD)"));
    // Proves the protection took hold before the program is asked to delete the key.
    ASSERT_NE(SHDeleteKeyA(HKEY_LOCAL_MACHINE, protectedKey_.c_str()), ERROR_SUCCESS)
        << "the key is not protected";
    ASSERT_TRUE(KeyExists(protectedKey_));

    const std::vector<std::string> before = ProgramList(mainWindow).Column(0);
    MessageBoxContent question;
    const HWND box = AskToRemove(mainWindow, 1, question);
    ASSERT_NE(box, nullptr);
    PressDialogButton(box, IDOK);
    // The question box still counts as a message box, so the notice is any other one.
    const HWND notice =
        program.WaitForWindow([box](HWND w) { return w != box && IsMessageBox(w); });
    EXPECT_TRUE(KeyExists(protectedKey_));
    // The item stays listed, in the same place.
    EXPECT_EQ(ProgramList(mainWindow).Column(0), before);
    ASSERT_NE(notice, nullptr) << "no notice";
    const MessageBoxContent content = ReadMessageBox(notice);
    EXPECT_EQ(GetWindow(notice, GW_OWNER), mainWindow);
    EXPECT_EQ(content.caption, EnglishText("_AppName"));
    EXPECT_EQ(content.text, EnglishText("_RemoveFailed"));
    SaveScenarioScreenshot();
    Answer(mainWindow, notice, IDOK);
    EXPECT_EQ(ProgramList(mainWindow).Column(0), before);

    // The clean-up must be able to lift the protection.
    EXPECT_TRUE(UnprotectAndDeleteKey(protectedKey_));
    // Cleared so TearDown does not try to delete the key again.
    protectedKey_.clear();
}

// The registration is read again before it is removed: one that another
// program removed meanwhile is reported and the list read again; one whose
// name or command changed is not removed, and the list shows it as it is now.
TEST_F(RemoveFromList, AKeyGoneSinceTheScanIsReportedAndTheListReadAgain) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    MessageBoxContent question;
    // Item 3 is Fourth Program, whose key is Entry 4.
    const HWND box = AskToRemove(mainWindow, 3, question);
    ASSERT_NE(box, nullptr);
    // Another program removes it while the question is open.
    ASSERT_EQ(SHDeleteKeyA(HKEY_LOCAL_MACHINE, RegistrationKey(kFive[3].key).c_str()),
              ERROR_SUCCESS);
    // Taken after the external deletion, so a later difference can only come from the program.
    const std::vector<std::string> keys = UninstallSubkeys();
    PressDialogButton(box, IDOK);
    const HWND notice = program.WaitForWindow(
        [box](HWND window) { return window != box && IsWindow(window) && IsMessageBox(window); });
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_RegistrationGone"));
    Answer(mainWindow, notice, IDOK);
    // Reading the list again drops Fourth Program and leaves four items.
    EXPECT_TRUE(WaitUntil([&] { return ProgramList(mainWindow).ItemCount() == 4; }));
    EXPECT_EQ(ProgramList(mainWindow).Column(0),
              (std::vector<std::string>{"First Program", "Second Program", "Third Program",
                                        "Fifth Program"}));
    // The program deleted no key of its own.
    EXPECT_EQ(UninstallSubkeys(), keys);
}

TEST_F(RemoveFromList, ARegistrationChangedSinceTheScanIsNotRemovedButShownAsItIs) {
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const std::vector<std::string> keys = UninstallSubkeys();
    MessageBoxContent question;
    const HWND box = AskToRemove(mainWindow, 1, question);
    ASSERT_NE(box, nullptr);
    // A newer version takes over the key while the question is open.
    ASSERT_TRUE(WriteRegistration(kFive[1].key, "Second Program 2.0", "C:\\two\\new\\un.exe",
                                  {StringValue("Publisher", kFive[1].publisher)}));
    PressDialogButton(box, IDOK);
    // The question box would also match IsMessageBox, so its end is awaited before the notice is
    // looked for.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_RegistrationChanged"));
    // The list shows the registration as it is now, still selected.
    const RemoteListView list = ProgramList(mainWindow);
    // Checked while the notice is still open: the list was updated before it showed.
    EXPECT_EQ(list.ItemText(1), "Second Program 2.0");
    EXPECT_EQ(list.SelectedItem(), 1);
    SaveScenarioScreenshot();
    Answer(mainWindow, notice, IDOK);
    // The changed registration was not deleted.
    EXPECT_EQ(UninstallSubkeys(), keys) << "a key went";
    EXPECT_EQ(DetailsList(mainWindow).Rows(), (std::vector<std::pair<std::string, std::string>>{
                                                  {"DisplayName", "Second Program 2.0"},
                                                  {"Publisher", kFive[1].publisher},
                                                  {"UninstallString", "C:\\two\\new\\un.exe"}}));
}

// The key listed is replaced by a registry link to another registration:
// the link is opened as itself, holds no registration, and nothing is
// deleted, least of all the link's target.
TEST_F(RemoveFromList, AKeyReplacedByALinkIsNeverFollowed) {
    namespace fixture = registry_fixture;
    const HWND mainWindow = StartWithFive();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    MessageBoxContent question;
    const HWND box = AskToRemove(mainWindow, 0, question);
    ASSERT_NE(box, nullptr);
    // The uninstall branch is opened so the test can act on Entry 1 and Entry 5 directly.
    UniqueRegKey branch = OpenUninstallBranch();
    ASSERT_TRUE(branch);
    // Entry 1's real key goes, and a link of the same name is created in its place, pointing at
    // Entry 5's native key name.
    ASSERT_EQ(fixture::DeleteSubtree(branch.get(), L"Entry 1", fixture::View::kDefault),
              ERROR_SUCCESS);
    UniqueRegKey target;
    ASSERT_EQ(fixture::OpenCountedSubkey(branch.get(), L"Entry 5", KEY_READ,
                                         fixture::View::kDefault, false, &target),
              ERROR_SUCCESS);
    std::wstring targetName;
    ASSERT_EQ(fixture::NativeKeyName(target.get(), &targetName), ERROR_SUCCESS);
    ASSERT_EQ(fixture::CreateLinkKey(branch.get(), L"Entry 1", targetName, fixture::View::kDefault),
              ERROR_SUCCESS);
    // Confirming the removal of First Program, whose key is now the link.
    PressDialogButton(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    const HWND notice = program.WaitForWindow(IsMessageBox);
    ASSERT_NE(notice, nullptr) << "no notice";
    EXPECT_EQ(ReadMessageBox(notice).text, EnglishText("_RegistrationChanged"));
    Answer(mainWindow, notice, IDOK);
    // The link's target, Entry 5, still exists.
    EXPECT_TRUE(KeyExists(RegistrationKey(kFive[4].key)));
    std::wstring linkTarget;
    // The link itself is still present: its target can still be read.
    EXPECT_EQ(
        fixture::ReadLinkTarget(branch.get(), L"Entry 1", fixture::View::kDefault, &linkTarget),
        ERROR_SUCCESS);
    // The test removes the link itself so the branch holds no link after it.
    EXPECT_EQ(fixture::DeleteSubtree(branch.get(), L"Entry 1", fixture::View::kDefault),
              ERROR_SUCCESS);
}

}  // namespace
