/*
 * Opens the program list's context menu with a right click, waits until the screen shows all of
 * its items, and chooses a command by posting arrow and Enter keys to the menu. EntryMenuTexts and
 * EntryMenuPosition must follow the menu's item order, because both reading the menu and choosing
 * from it rely on that order. SetUp and TearDown wrap the base scenario with closing every
 * registry editor and forgetting the editor's last key, so a scenario neither starts with an
 * editor another one left open nor leaves one behind.
 */
#include "tests/e2e/action_scenario.h"

#include "resources/resource_ids.h"

namespace {

// Inside the corner, clear of the list's border and scroll bars.
constexpr int kCornerInset = 24;

}  // namespace

std::string EnglishText(const std::string& key) { return ShippedText("en", key); }

std::vector<MenuText> EntryMenuTexts() {
    // The true marks Uninstall as the default item, which the menu draws bold; FindMenuItems
    // reports that as the item's bold look.
    return {{EnglishText("_almUninstall"), true},
            {EnglishText("_almRemove")},
            {EnglishText("_almJmpToRegistry")},
            {EnglishText("_almCopy")},
            {EnglishText("_almView")},
            {EnglishText("_almShowSystemComponents")},
            {EnglishText("_almRefresh")},
            {EnglishText("_almSaveListAs")}};
}

std::string RegistrationKey(const std::string& name) {
    // For the name "Fake App" this gives the branch path, a backslash and "Fake App", which
    // KeyExists and SHDeleteKeyA take below HKEY_LOCAL_MACHINE.
    return std::string(kUninstallBranchPath) + "\\" + name;
}

void ActionScenario::SetUp() {
    // Done before the base set-up starts the program, so an editor a previous scenario opened
    // cannot be mistaken for one this program opens.
    CloseRegistryEditors();
    ForgetRegistryEditorKey();
    ProgramScenario::SetUp();
}

void ActionScenario::TearDown() {
    // The editors are closed only after the base tear-down, because the program under test may
    // have started one, for example through Jump to Registry.
    ProgramScenario::TearDown();
    CloseRegistryEditors();
    ForgetRegistryEditorKey();
}

std::string ActionScenario::ProgramFolder() const {
    const std::string executable = Executable();
    // A path with no backslash gives npos, and substr then keeps the whole text.
    return executable.substr(0, executable.find_last_of('\\'));
}

void ActionScenario::CopyEnglishLanguageFile() const { CopyShippedLanguageFile("en"); }

HWND ActionScenario::OpenEntryMenu(HWND mainWindow, int item, std::vector<ShownMenuItem>* shown) {
    const HWND list = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
    RECT area = {};
    if (item >= 0) {
        if (!ItemRect(list, program.Handle(), item, area)) return nullptr;
    } else {
        // A square of twice the inset at the lower right: a 400 by 300 client area gives left 352
        // and top 252, so the click lands at (376, 276), 24 pixels in from both edges.
        GetClientRect(list, &area);
        area.left = area.right - 2 * kCornerInset;
        area.top = area.bottom - 2 * kCornerInset;
    }
    const POINT point = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    // The point is captured by reference; OpenShownMenu calls open synchronously, and may call it
    // again after closing a menu Wine stacked wrongly.
    const MenuOpening opening = {[&] { RightClick(list, point); },
                                 [](HWND menu) { PostKeys(menu, {VK_ESCAPE}); }};
    std::vector<ShownMenuItem> items;
    const HWND menu = OpenShownMenu(program, opening, EntryMenuTexts(), items);
    if (shown) *shown = items;
    return menu;
}

int EntryMenuPosition(EntryCommand command) {
    // Arrow keys skip separators only: Uninstall, Remove, -, Jump, Copy,
    // View >, Show system components, -, Refresh, Save List As.
    switch (command) {
        case EntryCommand::kUninstall: return 1;
        case EntryCommand::kRemove: return 2;
        case EntryCommand::kJumpToRegistry: return 3;
        case EntryCommand::kCopy: return 4;
        case EntryCommand::kListView:
        case EntryCommand::kIconView:
        case EntryCommand::kDetailsView: return 5;
        case EntryCommand::kShowSystemComponents: return 6;
        case EntryCommand::kRefresh: return 7;
        case EntryCommand::kSaveList: return 8;
    }
    return 0;
}

bool ActionScenario::PostEntryCommand(HWND menu, EntryCommand command) {
    // A menu opened by the mouse starts with no item highlighted, so the number of Down presses
    // equals the position: Uninstall (1) takes one, Save List As (8) takes eight.
    for (int i = 0; i < EntryMenuPosition(command); ++i) PostKeys(menu, {VK_DOWN});
    switch (command) {
        // Right opens the View submenu with its first item, List, highlighted; Icon is one Down
        // below it and Details two.
        case EntryCommand::kListView: PostKeys(menu, {VK_RIGHT, VK_RETURN}); break;
        case EntryCommand::kIconView: PostKeys(menu, {VK_RIGHT, VK_DOWN, VK_RETURN}); break;
        case EntryCommand::kDetailsView:
            PostKeys(menu, {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
            break;
        default: PostKeys(menu, {VK_RETURN}); break;
    }
    // The result is false when the menu is still open once the wait limit passes, which is the
    // case RunEntryCommand retries.
    return WaitForNoPopupMenu(program);
}

void ActionScenario::ChooseEntryCommand(HWND menu, EntryCommand command) {
    EXPECT_TRUE(PostEntryCommand(menu, command));
}

void ActionScenario::RunEntryCommand(HWND mainWindow, int item, EntryCommand command) {
    // A menu opened in a program's first moments under Wine now and then
    // stays open without taking the keys: nothing was chosen, so it is closed
    // and the command chosen again.
    constexpr int kAttempts = 2;
    bool chosen = false;
    for (int attempt = 0; attempt < kAttempts && !chosen; ++attempt) {
        const HWND menu = OpenEntryMenu(mainWindow, item);
        ASSERT_NE(menu, nullptr) << "no context menu; the program " << program.Describe();
        chosen = PostEntryCommand(menu, command);
        // Escape goes to every menu still open, whether a menu that ignored the keys or an open
        // View submenu, so the next attempt starts with none.
        for (HWND open : PopupMenus(program.Id())) PostKeys(open, {VK_ESCAPE});
        // An ASSERT inside this void method returns from it at once, leaving the remaining
        // attempts unrun.
        ASSERT_TRUE(WaitForNoPopupMenu(program));
    }
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(Responds(mainWindow));
}
