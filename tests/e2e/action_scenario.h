#pragma once
// The frame of the scenarios that act on the program's entries and settings:
// a program scenario that can lay the English language file beside the
// program, open the program list's context menu and choose from it, and that
// leaves no registry editor behind.

#include <string>

#include "tests/e2e/action_driver.h"
#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

// The commands of the program list's context menu, in menu order.
enum class EntryCommand {
    kUninstall,
    kRemove,
    kJumpToRegistry,
    kCopy,
    kListView,
    kIconView,
    kDetailsView,
    kShowSystemComponents,
    kRefresh,
    kSaveList,
};

// The place of the command's item among the menu's items (1 is the first).
int EntryMenuPosition(EntryCommand command);

// The text of a key in the English language file, with its line breaks.
std::string EnglishText(const std::string& key);

// The context menu's items in menu order, in English: Uninstall (the default
// item), Remove, Jump to Registry, Copy, View (the submenu), Show system
// components, Refresh and Save List As.
std::vector<MenuText> EntryMenuTexts();

// The full subkey path of a registration below HKEY_LOCAL_MACHINE.
std::string RegistrationKey(const std::string& name);

class ActionScenario : public ProgramScenario {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string ProgramFolder() const;
    std::string ProgramFile(const std::string& name) const { return ProgramFolder() + "\\" + name; }
    void CopyEnglishLanguageFile() const;

    // Right-clicks the item (or, for -1, the list's empty lower right
    // corner) and waits until the context menu shows all its items (read
    // into `shown` when given); null when no menu came.
    HWND OpenEntryMenu(HWND mainWindow, int item, std::vector<ShownMenuItem>* shown = nullptr);
    // Chooses the command in the open menu by keyboard and waits until the
    // menu has gone.
    void ChooseEntryCommand(HWND menu, EntryCommand command);
    // Both, then waits until the program answers again.
    void RunEntryCommand(HWND mainWindow, int item, EntryCommand command);

private:
    // Posts the keys that choose the command; true once the menu has gone.
    bool PostEntryCommand(HWND menu, EntryCommand command);
};
