#pragma once
// More ways of driving the running program from outside: mouse clicks on its
// list, its popup menus, the registry editor it starts, registry keys that
// deny deletion, and folder trees for stand-in programs.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/program_driver.h"
#include "tests/e2e/screen.h"
#include "tests/wine/wine_test_support.h"

// The clipboard's Unicode text, or "" when it holds none.
std::wstring ClipboardText();
void EmptyTheClipboard();

// The view bits of a list view's style (LVS_ICON, LVS_LIST, ...).
DWORD ListViewType(HWND list);

// List view operations that need memory in the owning process. An item's
// rectangle is its icon's: a click there hits the item in every view.
bool ItemRect(HWND list, HANDLE process, int item, RECT& rect);
// Clears the selection of every item.
bool DeselectAllItems(HWND list, HANDLE process);

// A right click at a point of the window's client area, as the mouse gives
// it: the pointer is put there first (the program opens its menu at the
// pointer), then the button goes down and up.
void RightClick(HWND window, POINT client);

// The program's visible popup menus ("#32768"), the last opened first.
std::vector<HWND> PopupMenus(DWORD processId);
// Waits until the process shows `count` popup menus; the newest, or null.
HWND WaitForPopupMenu(const ProgramProcess& program, size_t count = 1);
// Waits until the process shows no popup menu; true when they went.
bool WaitForNoPopupMenu(const ProgramProcess& program);

// Posts key presses (down and up) to the window; a menu takes them from its
// thread's queue whichever of its windows they are posted to.
void PostKeys(HWND window, std::initializer_list<WORD> keys);

// True while the process has the dialog that shows a scan's progress (a
// rescan shows it at once and destroys it when done).
bool ScanDialogOpen(DWORD processId);

// True when the window's thread answers a message: it is back in a message
// loop (its own, a menu's or a message box's).
bool Responds(HWND window);

// Menu items as a popup menu window shows them, read from the screen (menus
// of another process cannot be asked for their items): where each text
// stands in the window, whether it is drawn enabled (menu text colour),
// greyed (grey with a white shadow) or highlighted (the selection's colours),
// and whether a mark stands before it. Texts keep their "&" mnemonic mark,
// which the menu draws underlined; the default item is drawn bold.
enum class MenuTextLook { kEnabled, kGreyed, kHighlighted };
struct MenuText {
    std::string text;
    bool bold = false;
};
struct ShownMenuItem {
    bool found = false;
    MenuTextLook look = MenuTextLook::kEnabled;
    bool marked = false;  // a check mark (or anything) in the margin before the text
    RECT text = {};       // in the window's client coordinates
};
// All from one copy of the screen, so that they agree with each other.
std::vector<ShownMenuItem> FindMenuItems(HWND menuWindow, const std::vector<MenuText>& texts);

// How a scenario opens a popup menu of the program and closes it again, and
// how many menus are open while it shows (2 for a submenu).
struct MenuOpening {
    std::function<void()> open;
    std::function<void(HWND menu)> close;
    size_t depth = 1;
};
// Opens the menu and reads the texts until one copy of the screen shows all
// of them (and satisfies `accept`, when given); null when no menu came. A
// menu may be painted a little after it shows, and Wine's display may stack
// a menu under the main window (while the window order has it on top) when
// the main window's focus changed just before: such a menu is closed and
// opened again.
HWND OpenShownMenu(const ProgramProcess& program, const MenuOpening& opening,
                   const std::vector<MenuText>& texts, std::vector<ShownMenuItem>& items,
                   const std::function<bool(const std::vector<ShownMenuItem>&)>& accept = {});

// The system's registry editor windows ("RegEdit_RegEdit").
HWND FindRegistryEditor();
// The key path the editor's status bar shows.
std::string RegistryEditorKey(HWND editor);
// Closes every registry editor and waits for its process to end.
void CloseRegistryEditors();
// Makes the next editor start at its top item rather than at the key that
// was selected when an editor last closed.
void ForgetRegistryEditorKey();

// True when the texts are equal ignoring case, or `text` ends so.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end);

// Registry keys below HKEY_LOCAL_MACHINE, by full subkey path.
bool KeyExists(const std::string& subkey);
// Replaces the key's access list by the SDDL text's; true on success.
bool SetKeyAccess(const std::string& subkey, const char* sddl);
// Lets everyone do everything with the key again, then deletes it.
bool UnprotectAndDeleteKey(const std::string& subkey);

// A folder below the temporary folder whose name may contain spaces, with
// subfolders; removed with everything in it.
class FolderTree {
public:
    explicit FolderTree(const std::string& name);
    ~FolderTree();
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    // Creates the subfolder (and those above it); its full path.
    std::string Folder(const std::string& relative) const;

private:
    std::string path_;
};

// The ids of the running processes (of this Wine prefix).
std::vector<DWORD> RunningProcesses();

std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& content);

// Polls the condition until it holds or the limit passes; its last answer.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = kWaitLimitMs);

// A visible message box of the process: a "#32770" window that is neither
// the main window nor the scan's progress dialog.
bool IsMessageBox(HWND window);
std::vector<HWND> MessageBoxes(DWORD processId);
