// The benchmark's yardstick for the program's start: the least a program
// needs to show the same main window over the same registrations. It makes
// the main dialog from the program's own template, reads the names of the
// registrations the program lists (the same sources, the same rule), shows
// them in the template's list without icons, selection or details, and shows
// the window. What the program takes beyond this is its own start work.

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/resource_ids.h"

namespace {

constexpr char kUninstallBranch[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr REGSAM kView64 = 0x0100;  // KEY_WOW64_64KEY
constexpr REGSAM kView32 = 0x0200;  // KEY_WOW64_32KEY
constexpr DWORD kNameChars = 256;

std::vector<std::string> names;

bool HasText(HKEY key, const char* value) {
    DWORD type = 0;
    return RegQueryValueExA(key, value, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           (type == REG_SZ || type == REG_EXPAND_SZ);
}

void ReadSource(HKEY root, REGSAM view) {
    HKEY branch = nullptr;
    if (RegOpenKeyExA(root, kUninstallBranch, 0, KEY_READ | view, &branch) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        char name[kNameChars];
        DWORD length = kNameChars;
        const LONG status =
            RegEnumKeyExA(branch, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        HKEY entry = nullptr;
        if (RegOpenKeyExA(branch, name, 0, KEY_READ | view, &entry) != ERROR_SUCCESS) continue;
        if (HasText(entry, "DisplayName") && HasText(entry, "UninstallString"))
            names.push_back(name);
        RegCloseKey(entry);
    }
    RegCloseKey(branch);
}

bool Wow64() {
    BOOL wow64 = FALSE;
    using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto query = reinterpret_cast<IsWow64>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    return query && query(GetCurrentProcess(), &wow64) && wow64;
}

// The program's sources, in its order.
void ReadRegistrations() {
    if (Wow64()) {
        ReadSource(HKEY_LOCAL_MACHINE, kView64);
        ReadSource(HKEY_LOCAL_MACHINE, kView32);
    } else {
        ReadSource(HKEY_LOCAL_MACHINE, 0);
    }
    ReadSource(HKEY_CURRENT_USER, 0);
}

INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            ReadRegistrations();
            SendDlgItemMessageA(window, IDC_PROGRAM_LIST, LVM_SETITEMCOUNT, names.size(), 0);
            return TRUE;
        case WM_NOTIFY: {
            auto* shown = reinterpret_cast<NMLVDISPINFOA*>(lParam);
            if (shown->hdr.code != LVN_GETDISPINFOA || !(shown->item.mask & LVIF_TEXT)) break;
            const size_t item = static_cast<size_t>(shown->item.iItem);
            if (item < names.size() && shown->item.cchTextMax > 0) {
                std::strncpy(shown->item.pszText, names[item].c_str(), shown->item.cchTextMax - 1);
                shown->item.pszText[shown->item.cchTextMax - 1] = '\0';
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) break;
            DestroyWindow(window);
            PostQuitMessage(0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window =
        CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN_DIALOG), nullptr, Procedure, 0);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
