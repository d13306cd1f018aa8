// The program's entry point: one instance per logon, the main window run
// until it is closed. Nothing here asks for the XML component: each settings
// file falls back to its defaults when it cannot be read, and probing for the
// component would load it and its network libraries before the window shows.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/main_dialog.h"
#include "framework/system_library.h"
#include "settings/language_file.h"
#include "settings/language_table.h"

namespace {

// Fixed for every build that is to exclude the others; no namespace prefix,
// so each logon session may run its own instance.
constexpr char kSingleInstanceMutex[] = "5B1E7C2A-93D4-4F6E-A8B0-2C6D91E4F37A";

void ShowNotice(const char* key) {
    MessageBoxA(nullptr, GetText(key).c_str(), GetText("_AppName").c_str(), MB_ICONINFORMATION);
}

// Libraries asked for by bare name, by the program or by the system on its
// behalf, come from the system folder only, never from the program's folder
// (which may be a downloads folder holding anything). Windows versions without
// SetDefaultDllDirectories lack it in their kernel32; there at least the
// current folder leaves the search.
void SearchLibrariesInSystemFolderOnly() {
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    using SetDirectory = BOOL(WINAPI*)(LPCSTR);
    // Mapped in every process: finding it by name loads nothing.
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (const auto setDefault =
            FindExport<SetDefaultDirectories>(kernel, "SetDefaultDllDirectories")) {
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    } else if (const auto setDirectory = FindExport<SetDirectory>(kernel, "SetDllDirectoryA")) {
        setDirectory("");
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    SearchLibrariesInSystemFolderOnly();
    CoInitialize(nullptr);
    LanguageTable::Instance().SetFile(LanguageFilePath());

    HANDLE instanceMutex = CreateMutexA(nullptr, FALSE, kSingleInstanceMutex);
    if (instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The early exit leaves COM to the end of the process.
        ShowNotice("_AlreadyRunningAnInstance");
        CloseHandle(instanceMutex);
        return 0;
    }

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&controls);

    const int exitCode = MainDialog::Run(showCommand);

    CoUninitialize();
    if (instanceMutex) CloseHandle(instanceMutex);
    return exitCode;
}
