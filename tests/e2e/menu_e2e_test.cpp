// The program list's context menu in the running program, opened with a
// right click and driven by keyboard: the commands it offers with and without
// a selection, the view mode it switches and marks, its rescan, and the jump
// to the registry editor. Menus of another process cannot be asked for their
// items, so their state is read from the screen.

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"

namespace {

const char* const kThree[] = {"Alpha Tool", "Beta Tool", "Gamma Tool"};

// The menu's items in order (EntryMenuTexts) and which act on the selection.
const char* const kMenuKeys[] = {"_almUninstall", "_almRemove",    "_almJmpToRegistry",
                                 "_almCopy",      "_almView",      "_almShowSystemComponents",
                                 "_almRefresh",   "_almSaveListAs"};
constexpr bool kNeedsSelection[] = {true, true, true, true, false, false, false, false};

class EntryMenu : public ActionScenario {
protected:
    void SetUp() override {
        ActionScenario::SetUp();
        CopyEnglishLanguageFile();
        for (const char* name : kThree)
            ASSERT_TRUE(WriteRegistration(name, std::string(name) + " 1.0", "C:\\no\\un.exe"));
    }

    HWND List(HWND mainWindow) const { return GetDlgItem(mainWindow, IDC_PROGRAM_LIST); }

    // Opens the View submenu of the open menu (Right, which highlights its
    // first item; Left closes it again) and reads the marks of List, Icons
    // and Details.
    void ReadViewMarks(HWND menu, std::vector<bool>& marks) {
        for (int i = 0; i < EntryMenuPosition(EntryCommand::kListView); ++i)
            PostKeys(menu, {VK_DOWN});
        const MenuOpening opening = {[menu] { PostKeys(menu, {VK_RIGHT}); },
                                     [menu](HWND) { PostKeys(menu, {VK_LEFT}); }, 2};
        std::vector<ShownMenuItem> items;
        // The submenu paints its items first, then the highlight.
        const HWND submenu = OpenShownMenu(
            program, opening,
            {{EnglishText("_almList")}, {EnglishText("_almIcon")}, {EnglishText("_almDetails")}},
            items, [](const auto& shown) { return shown[0].look == MenuTextLook::kHighlighted; });
        ASSERT_NE(submenu, nullptr) << "the submenu did not show with List highlighted";
        EXPECT_EQ(items[1].look, MenuTextLook::kEnabled);
        EXPECT_LT(items[0].text.top, items[1].text.top);
        EXPECT_LT(items[1].text.top, items[2].text.top);
        marks.clear();
        for (const ShownMenuItem& item : items) marks.push_back(item.marked);
    }
};

struct SelectionCase {
    const char* name;
    int clickedItem;  // -1: the list's empty space, which also clears the selection
    MenuTextLook entryCommands;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

const SelectionCase kSelectionCases[] = {
    {"OnAnItem", 1, MenuTextLook::kEnabled},
    {"OnEmptySpace", -1, MenuTextLook::kGreyed},
};

class EntryMenuSelection : public EntryMenu, public testing::WithParamInterface<SelectionCase> {};

TEST_P(EntryMenuSelection, EntryCommandsAreGreyedOnlyWithoutSelection) {
    const SelectionCase& c = GetParam();
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    std::vector<ShownMenuItem> items;
    const HWND menu = OpenEntryMenu(mainWindow, c.clickedItem, &items);
    ASSERT_NE(menu, nullptr) << program.Describe();
    EXPECT_EQ(ProgramList(mainWindow).SelectedItem(), c.clickedItem);

    int lastTop = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const char* key = kMenuKeys[i];
        EXPECT_EQ(items[i].look, kNeedsSelection[i] ? c.entryCommands : MenuTextLook::kEnabled)
            << key;
        // Only the hiding of system components has a mark: it is on until
        // the user turns it off.
        EXPECT_EQ(items[i].marked, std::string(key) == "_almShowSystemComponents") << key;
        EXPECT_GT(items[i].text.top, lastTop) << key << " is out of order";
        lastTop = items[i].text.top;
    }
    SaveScenarioScreenshot();

    PostKeys(menu, {VK_ESCAPE});
    EXPECT_TRUE(WaitForNoPopupMenu(program));
    EXPECT_TRUE(Responds(mainWindow));
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    EXPECT_EQ(ProgramList(mainWindow).SelectedItem(), c.clickedItem);
}

INSTANTIATE_TEST_SUITE_P(, EntryMenuSelection, testing::ValuesIn(kSelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Choosing a greyed command by keyboard closes the menu and does nothing:
// no notice, no process, no editor, no change.
TEST_F(EntryMenu, GreyedCommandsDoNothing) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    const std::vector<std::string> items = list.Column(0);
    for (EntryCommand command : {EntryCommand::kUninstall, EntryCommand::kRemove,
                                 EntryCommand::kJumpToRegistry, EntryCommand::kCopy}) {
        RunEntryCommand(mainWindow, -1, command);
        EXPECT_TRUE(MessageBoxes(program.Id()).empty()) << static_cast<int>(command);
        EXPECT_EQ(FindRegistryEditor(), nullptr) << static_cast<int>(command);
        EXPECT_FALSE(IsIconic(mainWindow));
        EXPECT_EQ(list.Column(0), items);
        EXPECT_EQ(UninstallSubkeys().size(), std::size(kThree));
    }
}

struct ViewStep {
    EntryCommand command;
    DWORD viewAfter;
};

// Each step reads the marks first: they must show the view before the step.
const ViewStep kViewSteps[] = {
    {EntryCommand::kIconView, LVS_ICON},
    {EntryCommand::kIconView, LVS_ICON},  // already checked: stays
    {EntryCommand::kDetailsView, LVS_REPORT},
    {EntryCommand::kListView, LVS_LIST},
    {EntryCommand::kListView, LVS_LIST},
};

TEST_F(EntryMenu, CheckMarkFollowsTheViewMode) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const HWND list = List(mainWindow);
    // Besides the view, only the scroll bars the list sets itself may change.
    constexpr DWORD kOwnBits = LVS_TYPEMASK | WS_HSCROLL | WS_VSCROLL;
    const DWORD otherStyle = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & ~kOwnBits;
    const std::vector<std::string> items = ProgramList(mainWindow).Column(0);
    ASSERT_EQ(ListViewType(list), static_cast<DWORD>(LVS_LIST));

    for (const ViewStep& step : kViewSteps) {
        const DWORD before = ListViewType(list);
        const HWND menu = OpenEntryMenu(mainWindow, 0);
        ASSERT_NE(menu, nullptr) << program.Describe();
        std::vector<bool> marks;
        ReadViewMarks(menu, marks);
        EXPECT_EQ(marks, (std::vector<bool>{before == LVS_LIST, before == LVS_ICON,
                                            before == LVS_REPORT}));
        // The highlight is on List.
        if (step.command == EntryCommand::kListView)
            PostKeys(menu, {VK_RETURN});
        else if (step.command == EntryCommand::kIconView)
            PostKeys(menu, {VK_DOWN, VK_RETURN});
        else
            PostKeys(menu, {VK_DOWN, VK_DOWN, VK_RETURN});
        ASSERT_TRUE(WaitForNoPopupMenu(program));
        ASSERT_TRUE(Responds(mainWindow));
        EXPECT_EQ(ListViewType(list), step.viewAfter);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & ~kOwnBits, otherStyle);
        EXPECT_EQ(ProgramList(mainWindow).Column(0), items);
    }
}

TEST_F(EntryMenu, RefreshRescansAndKeepsTheSelectionOnTheSameProgram) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    // Sorts first: the selected program moves down by one.
    ASSERT_TRUE(WriteRegistration("Aardvark Tool", "Aardvark Tool 1.0", "un.exe"));

    RunEntryCommand(mainWindow, 2, EntryCommand::kRefresh);
    ASSERT_TRUE(WaitUntil([&] { return list.ItemCount() == 4 && !ScanDialogOpen(program.Id()); }))
        << "no rescan";
    EXPECT_EQ(list.Column(0), (std::vector<std::string>{"Aardvark Tool 1.0", "Alpha Tool 1.0",
                                                        "Beta Tool 1.0", "Gamma Tool 1.0"}));
    EXPECT_EQ(list.SelectedItem(), 3);
}

TEST_F(EntryMenu, JumpToRegistryOpensTheEditorAtTheEntrysKey) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(FindRegistryEditor(), nullptr);
    const std::string expected = "HKEY_LOCAL_MACHINE\\" + RegistrationKey(kThree[1]);

    // The editor starts at its top item (the fixture makes it forget its
    // last key); only the program's keystrokes take it to the entry's key.
    RunEntryCommand(mainWindow, 1, EntryCommand::kJumpToRegistry);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (editor = FindRegistryEditor()) != nullptr; }));
    EXPECT_TRUE(WaitUntil([&] {
        return EndsWithIgnoringCase(RegistryEditorKey(editor), expected);
    })) << RegistryEditorKey(editor);
    SaveScenarioScreenshot();
}

// -- Another program's editor window --------------------------------------------

constexpr char kEditorClass[] = "RegEdit_RegEdit";

struct EditorWindowSearch {
    DWORD excluded;
    HWND found = nullptr;
};

BOOL CALLBACK MatchOtherEditor(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<EditorWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.excluded || ClassName(window) != kEditorClass) return TRUE;
    search.found = window;
    return FALSE;
}

// An editor window of any process but the excluded one.
HWND FindEditorOutside(DWORD excluded) {
    EditorWindowSearch search{excluded};
    EnumWindows(MatchOtherEditor, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ForeignEditorCase {
    const char* name;
    bool hung;  // its thread reads no messages while the program jumps
};

void PrintTo(const ForeignEditorCase& c, std::ostream* out) { *out << c.name; }

const ForeignEditorCase kForeignEditorCases[] = {
    {"Answering", false},
    {"Hung", true},
};

// Another program shows a window of the editor's class, with a tree and a
// list below it, before the program starts its editor: stand-in
// fake_editor_window.exe, which logs every keystroke its windows receive.
class ForeignEditorWindow : public EntryMenu,
                            public testing::WithParamInterface<ForeignEditorCase> {
protected:
    void SetUp() override {
        EntryMenu::SetUp();
        if (HasFatalFailure()) return;
        log_ = logs_.File("foreign.log");
        const std::string eventName =
            "UninstallerTest.ReleaseForeignEditor." + std::to_string(GetCurrentProcessId());
        release_.reset(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
        ASSERT_TRUE(release_);
        std::string command =
            "\"" + WindowsPath(FAKE_EDITOR_WINDOW_EXE) + "\" \"/LOG=" + log_ + "\"";
        if (GetParam().hung) command += " \"/HANG=" + eventName + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started = {};
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &started));
        foreign_.reset(started.hProcess);
        CloseHandle(started.hThread);
        foreignId_ = started.dwProcessId;
        ASSERT_TRUE(WaitUntil([&] { return !ReadLines(log_).empty(); }))
            << "the foreign window did not come up";
    }
    void TearDown() override {
        if (foreign_) {
            TerminateProcess(foreign_.get(), 0);
            WaitForSingleObject(foreign_.get(), kWaitLimitMs);
        }
        EntryMenu::TearDown();
    }

    // Closes every editor but the foreign window.
    void CloseProgramsEditors() const {
        for (HWND editor; (editor = FindEditorOutside(foreignId_)) != nullptr;) {
            DWORD owner = 0;
            GetWindowThreadProcessId(editor, &owner);
            const UniqueKernelHandle process(
                OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, owner));
            PostMessageA(editor, WM_CLOSE, 0, 0);
            if (!process || WaitForSingleObject(process.get(), kWaitLimitMs) != WAIT_OBJECT_0) {
                if (process) TerminateProcess(process.get(), 1);
                return;
            }
        }
    }

    TempFolder logs_;
    std::string log_;
    UniqueKernelHandle release_;
    UniqueKernelHandle foreign_;
    DWORD foreignId_ = 0;
};

// Only the editor the program started is driven: the foreign window, answering
// or hung, never receives a keystroke, the jump never waits on it, and the
// program's editor reaches the entry's key all the same.
TEST_P(ForeignEditorWindow, NeverGetsTheKeyPathAndTheProgramsEditorReachesTheKey) {
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const std::string expected = "HKEY_LOCAL_MACHINE\\" + RegistrationKey(kThree[1]);

    // The editor's typing races its tree filling on a busy machine: one more
    // try is allowed. Each starts from the editor's top item.
    constexpr int kTries = 2;
    std::string reached;
    for (int attempt = 0; attempt < kTries && !EndsWithIgnoringCase(reached, expected); ++attempt) {
        CloseProgramsEditors();
        ForgetRegistryEditorKey();
        RunEntryCommand(mainWindow, 1, EntryCommand::kJumpToRegistry);
        HWND editor = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (editor = FindEditorOutside(foreignId_)) != nullptr; }))
            << "no registry editor";
        // The window takes input again once the jump has ended, by itself.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(mainWindow) != FALSE; }))
            << "the jump does not end";
        EXPECT_TRUE(Responds(mainWindow));
        reached = RegistryEditorKey(editor);
    }
    EXPECT_TRUE(EndsWithIgnoringCase(reached, expected)) << reached;
    SaveScenarioScreenshot();

    // Released, the foreign window reads whatever was sent or posted to it
    // meanwhile; then it is asked to close, and logs nothing more.
    ASSERT_TRUE(SetEvent(release_.get()));
    std::vector<std::string> expectedLog = {"ready"};
    if (GetParam().hung) {
        ASSERT_TRUE(WaitUntil([&] { return ReadLines(log_).size() >= 2; }));
        expectedLog.push_back("released");
    }
    for (HWND window = FindWindowA(kEditorClass, nullptr); window;
         window = FindWindowExA(nullptr, window, kEditorClass, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == foreignId_) PostMessageA(window, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitForSingleObject(foreign_.get(), kWaitLimitMs), WAIT_OBJECT_0);
    EXPECT_EQ(ReadLines(log_), expectedLog) << "the foreign window received keystrokes";
}

INSTANTIATE_TEST_SUITE_P(, ForeignEditorWindow, testing::ValuesIn(kForeignEditorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
