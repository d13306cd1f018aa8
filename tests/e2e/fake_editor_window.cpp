// Another program's window that looks like the registry editor's, for the
// scenarios:
//   fake_editor_window.exe /LOG=<file> [/HANG=<event name>]
// A top-level window of the editor's class ("RegEdit_RegEdit") holding a
// child with a tree view and a list view, as the editor's does. Once its
// windows are up it writes "ready" to the log; then every keystroke message
// its windows receive (WM_KEYDOWN, WM_CHAR) adds a line "<window> <message>
// <key>". With /HANG the program's one thread then stops reading messages,
// as a hung program's does, until the named event is set; it then reads (and
// logs) whatever came meanwhile and goes on. It ends when its window closes.

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char kEditorClass[] = "RegEdit_RegEdit";
constexpr char kHolderClass[] = "UninstallerTest.EditorHolder";

std::string logPath;
WNDPROC treeProcedure = nullptr;
WNDPROC listProcedure = nullptr;

void Log(const std::string& line) {
    std::ofstream(logPath, std::ios::binary | std::ios::app) << line << "\n";
}

void LogKeystroke(const char* window, UINT message, WPARAM key) {
    if (message == WM_KEYDOWN || message == WM_CHAR)
        Log(std::string(window) + (message == WM_CHAR ? " WM_CHAR " : " WM_KEYDOWN ") +
            std::to_string(key));
}

LRESULT CALLBACK TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogKeystroke("tree", message, wParam);
    return CallWindowProcA(treeProcedure, window, message, wParam, lParam);
}

LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogKeystroke("list", message, wParam);
    return CallWindowProcA(listProcedure, window, message, wParam, lParam);
}

LRESULT CALLBACK HolderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogKeystroke("holder", message, wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK EditorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LogKeystroke("editor", message, wParam);
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Register(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string hangEvent;
    for (int i = 1; i < __argc; ++i) {
        const char* argument = __argv[i];
        if (std::strncmp(argument, "/LOG=", 5) == 0) logPath = argument + 5;
        if (std::strncmp(argument, "/HANG=", 6) == 0) hangEvent = argument + 6;
    }
    if (logPath.empty()) return 2;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    if (!Register(kEditorClass, EditorProcedure) || !Register(kHolderClass, HolderProcedure))
        return 3;
    const HWND editor = CreateWindowExA(0, kEditorClass, "Registry Editor", WS_OVERLAPPEDWINDOW, 0,
                                        0, 320, 240, nullptr, nullptr, instance, nullptr);
    const HWND holder = CreateWindowExA(0, kHolderClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200,
                                        editor, nullptr, instance, nullptr);
    const HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 200,
                                      holder, nullptr, instance, nullptr);
    const HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE, 150, 0, 150, 200,
                                      holder, nullptr, instance, nullptr);
    if (!editor || !holder || !tree || !list) return 4;
    treeProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TreeProcedure)));
    listProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProcedure)));
    ShowWindow(editor, SW_SHOWNOACTIVATE);
    UpdateWindow(editor);
    Log("ready");

    if (!hangEvent.empty()) {
        const HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, hangEvent.c_str());
        if (release) {
            WaitForSingleObject(release, INFINITE);
            CloseHandle(release);
        }
        Log("released");
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
