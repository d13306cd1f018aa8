/*
 * Drives and inspects another process's windows for end-to-end tests. Most waiting is polling:
 * WaitUntil checks a condition every kPollMs up to a limit. Menus are found by listing the
 * process's visible top-level windows of the menu class. Menu items are recognised by rendering
 * each text here, with the system menu font and colours in three looks, and searching a screen
 * capture of the menu for an exact pixel match. OpenShownMenu reopens a menu until every text
 * matches. List-view structures travel through RemoteBuffer because the list reads them in its own
 * process. Other helpers handle registry keys and their access, the registry editor, the clipboard
 * and temporary folder trees.
 */
#include "tests/e2e/action_driver.h"

#include <commctrl.h>
#include <sddl.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"
#include "resources/resource_ids.h"
#include "tests/support/top_down_bitmap.h"

namespace {

// The sleep between checks: a 2000 ms limit gives 40 sleeps and then one final check.
constexpr DWORD kPollMs = 50;
// The system class name of popup menu windows.
constexpr char kMenuClass[] = "#32768";
constexpr char kEditorClass[] = "RegEdit_RegEdit";
constexpr DWORD kEditorCloseLimitMs = 5000;
// How long Responds lets the window's thread take to answer WM_NULL.
constexpr UINT kRespondLimitMs = 20000;
constexpr DWORD kCursorLimitMs = 2000;
// A bail-out for one opening of a menu, not a measure: a menu that has not
// shown by then stays hidden.
constexpr DWORD kMenuShowLimitMs = 2000;

// Lets UniqueHandle free, with LocalFree, the descriptor that
// ConvertStringSecurityDescriptorToSecurityDescriptorA allocates.
struct LocalMemoryTraits {
    static HLOCAL Invalid() { return nullptr; }
    static void Close(HLOCAL memory) { LocalFree(memory); }
};
using UniqueLocalMemory = UniqueHandle<HLOCAL, LocalMemoryTraits>;

// Pixels inside the menu's frame that a check mark would darken: between the
// frame and the text.
constexpr int kMenuFrame = 3;
constexpr COLORREF kGreyText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kGreyShadow = RGB(0xFF, 0xFF, 0xFF);
// The same flags measure and draw, so the measured extent matches the drawn text. Without
// DT_NOPREFIX, an ampersand draws as an underlined mnemonic.
constexpr UINT kMenuTextFormat = DT_SINGLELINE | DT_LEFT | DT_TOP;

// Reorders a COLORREF (0x00BBGGRR) into the 0x00RRGGBB layout that a 32-bit DIB pixel has when
// read as uint32_t: RGB(1, 2, 3) becomes 0x010203.
uint32_t ScreenPixel(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// The menu text as a menu draws it on its background: the menu font (the
// default item's in bold), the mnemonic underlined; greyed text is grey over
// a white copy one pixel right and down.
PixelBlock RenderMenuText(const std::string& text, bool bold, MenuTextLook look) {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
    LOGFONTA description = metrics.lfMenuFont;
    // Adds the gap between bold and normal to the menu weight, capped: 400 becomes 400 + 700 - 400
    // = 700, and nothing goes above FW_HEAVY.
    if (bold)
        description.lfWeight = std::min<LONG>(description.lfWeight + FW_BOLD - FW_NORMAL, FW_HEAVY);
    const UniqueGdiObject font(CreateFontIndirectA(&description));
    // The screen DC serves only to make a compatible memory DC, so it is released at once.
    const HDC screen = GetDC(nullptr);
    const UniqueMemoryDc context(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    if (!font || !context) return {};
    const HGDIOBJ previousFont = SelectObject(context.get(), font.get());

    RECT extent = {};
    // DT_CALCRECT on a zero rectangle only measures; extent.right and extent.bottom become the
    // text's width and height.
    DrawTextA(context.get(), text.c_str(), -1, &extent, kMenuTextFormat | DT_CALCRECT);
    // Greyed text gains one pixel to the right and below for the shadow copy.
    const int shadow = look == MenuTextLook::kGreyed ? 1 : 0;
    PixelBlock block{extent.right + shadow, extent.bottom + shadow, {}};
    const BITMAPINFO info = TopDown32(block.width, block.height);
    void* bits = nullptr;
    const UniqueGdiObject bitmap(
        CreateDIBSection(context.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The font is selected out before returning, because the font owner deletes it at scope end.
    if (!bitmap || block.width <= 0 || block.height <= 0) {
        SelectObject(context.get(), previousFont);
        return {};
    }
    const HGDIOBJ previousBitmap = SelectObject(context.get(), bitmap.get());
    RECT area = {0, 0, block.width, block.height};
    const bool highlighted = look == MenuTextLook::kHighlighted;
    // The background is filled with the colour the menu uses for this look, so background pixels
    // match the capture exactly.
    FillRect(context.get(), &area, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    SetBkMode(context.get(), TRANSPARENT);
    // The white copy is drawn first at (1, 1); the grey text then goes over it at (0, 0).
    if (look == MenuTextLook::kGreyed) {
        RECT moved = {1, 1, block.width, block.height};
        SetTextColor(context.get(), kGreyShadow);
        DrawTextA(context.get(), text.c_str(), -1, &moved, kMenuTextFormat);
        SetTextColor(context.get(), kGreyText);
    } else {
        SetTextColor(context.get(),
                     GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawTextA(context.get(), text.c_str(), -1, &area, kMenuTextFormat);
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    block.pixels.assign(first, first + static_cast<size_t>(block.width) * block.height);
    // Only the colour bytes take part in comparison; clearing the top byte keeps it from spoiling
    // an exact match.
    for (auto& pixel : block.pixels) pixel &= 0x00FFFFFF;
    SelectObject(context.get(), previousBitmap);
    SelectObject(context.get(), previousFont);
    return block;
}

// Has no bounds checks: the caller must make sure that inner fits inside outer at (left, top).
bool BlockAt(const PixelBlock& outer, const PixelBlock& inner, int left, int top) {
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < inner.width; ++x)
            if (outer.pixels[(top + y) * outer.width + left + x] !=
                inner.pixels[y * inner.width + x])
                return false;
    return true;
}

// Tries each position row by row, from the top-left, and reports the first exact match. An outer
// block 10 wide and an inner block 4 wide try left values 0 to 6.
bool FindBlock(const PixelBlock& outer, const PixelBlock& inner, POINT& at) {
    if (inner.width <= 0 || inner.height <= 0) return false;
    for (int top = 0; top + inner.height <= outer.height; ++top)
        for (int left = 0; left + inner.width <= outer.width; ++left)
            if (BlockAt(outer, inner, left, top)) {
                at = {left, top};
                return true;
            }
    return false;
}

}  // namespace

// A dialog-class window holding the scan progress control counts as the scan dialog.
bool ScanDialogOpen(DWORD processId) {
    for (HWND window : TopLevelWindows(processId))
        if (ClassName(window) == "#32770" && GetDlgItem(window, IDC_SCAN_PROGRESS)) return true;
    return false;
}

// Returns empty when the clipboard cannot be opened or holds no Unicode text.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    CloseClipboard();
}

DWORD ListViewType(HWND list) {
    return static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & LVS_TYPEMASK;
}

// LVM_GETITEMRECT reads the part to measure from rect.left, so LVIR_ICON is written into the
// remote buffer first. The result is read back from the same buffer.
bool ItemRect(HWND list, HANDLE process, int item, RECT& rect) {
    RemoteBuffer buffer(process, sizeof rect);
    rect = {};
    rect.left = LVIR_ICON;
    if (!buffer.Write(&rect, sizeof rect)) return false;
    if (!SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(buffer.Address())))
        return false;
    return buffer.Read(&rect, sizeof rect);
}

// A mask of LVIS_SELECTED with a state of 0 clears only the selection and leaves the other item
// states alone.
bool DeselectAllItems(HWND list, HANDLE process) {
    RemoteBuffer buffer(process, sizeof(LVITEMA));
    LVITEMA record = {};
    record.stateMask = LVIS_SELECTED;
    record.state = 0;
    if (!buffer.Write(&record, sizeof record)) return false;
    // Item -1 stands for every item.
    return SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(buffer.Address())) != 0;
}

// Moves the real pointer, then posts the button messages straight to the window in client
// coordinates, which does not go through the input queue.
void RightClick(HWND window, POINT client) {
    POINT screen = client;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    // The pointer moves through the display server; the click need not wait
    // for it, but the menu opens where it is.
    WaitUntil(
        [&] {
            POINT now = {};
            return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
        },
        kCursorLimitMs);
    // MAKELPARAM packs x into the low 16 bits and y into the high 16 bits.
    const LPARAM where = MAKELPARAM(client.x, client.y);
    PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, where);
    PostMessageA(window, WM_RBUTTONUP, 0, where);
}

std::vector<HWND> PopupMenus(DWORD processId) {
    std::vector<HWND> menus;
    for (HWND window : TopLevelWindows(processId))
        if (IsWindowVisible(window) && ClassName(window) == kMenuClass) menus.push_back(window);
    return menus;
}

// The window passed to the condition is ignored; each poll lists the menus again. newest is the
// first listed menu once at least count menus are shown, and it stays null unless that happens.
HWND WaitForPopupMenu(const ProgramProcess& program, size_t count) {
    HWND newest = nullptr;
    program.WaitForWindow([&](HWND) {
        const std::vector<HWND> menus = PopupMenus(program.Id());
        newest = menus.size() >= count ? menus.front() : nullptr;
        return newest != nullptr;
    });
    return newest;
}

// Polls up to kWaitLimitMs, then checks one last time.
bool WaitForNoPopupMenu(const ProgramProcess& program) {
    for (DWORD waited = 0; waited < kWaitLimitMs; waited += kPollMs) {
        if (PopupMenus(program.Id()).empty()) return true;
        Sleep(kPollMs);
    }
    return PopupMenus(program.Id()).empty();
}

void PostKeys(HWND window, std::initializer_list<WORD> keys) {
    constexpr LPARAM kKeyDown = 0x00000001;  // repeat count 1
    constexpr LPARAM kKeyUp = 0xC0000001;    // released, was down
    for (WORD key : keys) {
        PostMessageA(window, WM_KEYDOWN, key, kKeyDown);
        PostMessageA(window, WM_KEYUP, key, kKeyUp);
    }
}

// WM_NULL does nothing; a thread that does not answer within kRespondLimitMs makes this false.
bool Responds(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kRespondLimitMs, &answer) != 0;
}

HWND FindRegistryEditor() { return FindWindowA(kEditorClass, nullptr); }

std::string RegistryEditorKey(HWND editor) {
    // The status bar keeps its text itself: GetWindowText of another
    // process's window would give the window's own (empty) title.
    char text[1024] = {};
    SendMessageA(FindWindowExA(editor, nullptr, "msctls_statusbar32", nullptr), WM_GETTEXT,
                 sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Repeats until no editor window is left. Each editor is asked to close, and its process is ended
// if it is still running after kEditorCloseLimitMs. When the process cannot be opened, the loop
// stops rather than spin on the same window.
void CloseRegistryEditors() {
    while (HWND editor = FindRegistryEditor()) {
        DWORD processId = 0;
        GetWindowThreadProcessId(editor, &processId);
        UniqueKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId));
        PostMessageA(editor, WM_CLOSE, 0, 0);
        if (!process) break;
        if (WaitForSingleObject(process.get(), kEditorCloseLimitMs) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), kEditorCloseLimitMs);
        }
    }
}

void ForgetRegistryEditorKey() {
    SHDeleteValueA(HKEY_CURRENT_USER,
                   "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", "LastKey");
}

// The size check comes first so that the offset into text cannot go below its start; ".DLL"
// matches the end of "a.dll".
bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// subkey is relative to HKEY_LOCAL_MACHINE.
bool KeyExists(const std::string& subkey) {
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    // A key that refuses to be read is there all the same.
    return status == ERROR_SUCCESS || status == ERROR_ACCESS_DENIED;
}

// Replaces only the key's DACL. owner frees the descriptor on every return after the conversion.
bool SetKeyAccess(const std::string& subkey, const char* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        return false;
    const UniqueLocalMemory owner(descriptor);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, WRITE_DAC, &opened) != ERROR_SUCCESS)
        return false;
    const UniqueRegKey key(opened);
    return RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
}

// The SDDL is a protected DACL that gives everyone (WD) generic all access (GA), inherited by
// subkeys. The result comes only from the final KeyExists, whatever SetKeyAccess returned.
bool UnprotectAndDeleteKey(const std::string& subkey) {
    SetKeyAccess(subkey, "D:P(A;OICI;GA;;;WD)");
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, subkey.c_str());
    return !KeyExists(subkey);
}

// GetTempFileNameA creates an empty file to reserve a unique name. That file is deleted, and its
// name becomes the start of the folder's name.
FolderTree::FolderTree(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char unique[MAX_PATH] = {};
    GetTempFileNameA(temp, "ft", 0, unique);
    DeleteFileA(unique);
    // The unique part first, so the name given keeps its spaces at the end.
    path_ = std::string(unique) + " " + name;
    CreateDirectoryA(path_.c_str(), nullptr);
}

namespace {

// Deletes depth first, skipping "." and ".."; each folder is removed after its contents.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

FolderTree::~FolderTree() { RemoveTree(path_); }

// Creates each backslash-separated part in turn, and existing folders are left as they are. "a\\b"
// creates path_\a, then path_\a\b; an empty relative returns path_.
std::string FolderTree::Folder(const std::string& relative) const {
    std::string path = path_;
    std::stringstream parts(relative);
    for (std::string part; std::getline(parts, part, '\\');) {
        path += "\\" + part;
        CreateDirectoryA(path.c_str(), nullptr);
    }
    return path;
}

// Returns the process IDs in ascending order, or an empty list when no snapshot can be taken.
std::vector<DWORD> RunningProcesses() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    const UniqueKernelHandle owner(snapshot);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        ids.push_back(entry.th32ProcessID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// True only when writing and flushing both succeed.
bool WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
    return static_cast<bool>(file.flush());
}

// The condition is checked once more after the limit, so with a limit of 0 it is checked exactly
// once.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs) {
    for (DWORD waited = 0; waited < limitMs; waited += kPollMs) {
        if (condition()) return true;
        Sleep(kPollMs);
    }
    return condition();
}

// Treats any visible dialog-class window that is neither the main window nor the scan dialog as a
// message box.
bool IsMessageBox(HWND window) {
    return IsWindowVisible(window) && ClassName(window) == "#32770" && !IsMainWindow(window) &&
           !GetDlgItem(window, IDC_SCAN_PROGRESS);
}

std::vector<HWND> MessageBoxes(DWORD processId) {
    std::vector<HWND> boxes;
    for (HWND window : TopLevelWindows(processId))
        if (IsMessageBox(window)) boxes.push_back(window);
    return boxes;
}

std::vector<ShownMenuItem> FindMenuItems(HWND menuWindow, const std::vector<MenuText>& texts) {
    RECT client = {};
    GetClientRect(menuWindow, &client);
    // The client rectangle is moved to screen coordinates for the capture. Positions found in
    // shown are relative to the menu's client area.
    MapWindowPoints(menuWindow, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const PixelBlock shown = CaptureScreen(client);
    std::vector<ShownMenuItem> items;
    for (const MenuText& text : texts) {
        ShownMenuItem item;
        // The looks are tried in this order, and the first one that matches wins.
        for (MenuTextLook look :
             {MenuTextLook::kEnabled, MenuTextLook::kGreyed, MenuTextLook::kHighlighted}) {
            const PixelBlock rendered = RenderMenuText(text.text, text.bold, look);
            POINT at = {};
            if (!FindBlock(shown, rendered, at)) continue;
            item.found = true;
            item.look = look;
            item.text = {at.x, at.y, at.x + rendered.width, at.y + rendered.height};
            break;
        }
        if (item.found) {
            // Converted into the layout of the captured pixels so it can be compared with them.
            const uint32_t background = ScreenPixel(GetSysColor(
                item.look == MenuTextLook::kHighlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
            // Any non-background pixel between the frame and the text's left edge, on the text's
            // rows, marks the item. This is the space that a check mark would darken.
            for (int y = item.text.top; y < item.text.bottom; ++y)
                for (int x = kMenuFrame; x < item.text.left; ++x)
                    item.marked = item.marked || shown.pixels[y * shown.width + x] != background;
        }
        items.push_back(item);
    }
    return items;
}

// Each attempt opens the menu, waits for depth menus, then captures and matches again for up to
// kMenuShowLimitMs. On failure it closes the menu and waits until fewer than depth menus remain
// before trying again. items holds the last attempt's result.
HWND OpenShownMenu(const ProgramProcess& program, const MenuOpening& opening,
                   const std::vector<MenuText>& texts, std::vector<ShownMenuItem>& items,
                   const std::function<bool(const std::vector<ShownMenuItem>&)>& accept) {
    const auto allShown = [&] {
        for (const ShownMenuItem& item : items)
            if (!item.found) return false;
        return !accept || accept(items);
    };
    for (DWORD waited = 0; waited < kWaitLimitMs; waited += kMenuShowLimitMs) {
        opening.open();
        const HWND menu = WaitForPopupMenu(program, opening.depth);
        if (!menu) return nullptr;
        const bool shown = WaitUntil(
            [&] {
                items = FindMenuItems(menu, texts);
                return allShown();
            },
            kMenuShowLimitMs);
        if (shown) return menu;
        opening.close(menu);
        // Uses WaitUntil's default limit; if the menu does not close, the function gives up.
        if (!WaitUntil([&] { return PopupMenus(program.Id()).size() < opening.depth; }))
            return nullptr;
    }
    return nullptr;
}
