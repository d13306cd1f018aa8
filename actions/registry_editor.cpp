#include "actions/registry_editor.h"

#include <windows.h>

#include <vector>

#include "framework/message_wait.h"
#include "framework/process_start.h"
#include "framework/system_folders.h"
#include "text/ansi_case.h"
#include "text/ansi_text.h"

namespace {

constexpr int kSearchAttempts = 10;
constexpr DWORD kSearchPause = 300;
constexpr DWORD kFocusPause = 300;
constexpr DWORD kHomePause = 300;
constexpr DWORD kExpandPause = 500;
constexpr DWORD kBeforeValuesPause = 1000;
constexpr int kClassNameSize = 255;
// The editor's incremental search ignores characters whose key data is 0; a
// user's typing carries a repeat count of 1.
constexpr LPARAM kTypedKeyData = 1;
// A hung editor must not hang this program too.
constexpr UINT kAnswerLimitMs = 5000;

class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

struct ClassSearch {
    const char* className;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<ClassSearch*>(parameter);
    char name[kClassNameSize] = {};
    GetClassNameA(window, name, kClassNameSize);
    if (lstrcmpiA(name, search.className) != 0) return TRUE;
    search.found = window;
    return FALSE;
}

HWND FindTopLevel(const char* className) {
    ClassSearch search{className};
    EnumWindows(MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDescendant(HWND parent, const char* className) {
    ClassSearch search{className};
    EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kAnswerLimitMs, &answer);
}

void Type(HWND window, const std::string& text) {
    for (const char c : ToUpperAnsi(text))
        Send(window, WM_CHAR, static_cast<unsigned char>(c), kTypedKeyData);
}

void PressKey(HWND window, WPARAM key) { Send(window, WM_KEYDOWN, key, 0); }

void Focus(HWND window) { Send(window, WM_SETFOCUS, 0, 0); }

// The editor by full path from the shared Windows folder: a bare name would be
// looked for beside this program first.
std::string EditorPath(const char* fileName) {
    const std::string windows = SharedWindowsFolder();
    if (windows.empty()) return {};
    return windows + "\\" + fileName;
}

}  // namespace

bool OpenRegistryEditorAt(const std::string& registryPath, const std::string& valueName,
                          const EditorProgram& editor) {
    WaitCursor waitCursor;

    const std::string program = EditorPath(editor.fileName);
    // The editor lives on by itself: its handles go at once.
    if (!StartProgram(program, "\"" + program + "\"")) return false;

    HWND editorWindow = nullptr;
    for (int attempt = 0; attempt < kSearchAttempts && !editorWindow; ++attempt) {
        editorWindow = FindTopLevel(editor.windowClass);
        PausePumpingMessages(kSearchPause);
    }
    if (!editorWindow) return false;
    SetWindowPos(editorWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    HWND tree = FindDescendant(editorWindow, "SysTreeView32");
    HWND values = FindDescendant(editorWindow, "SysListView32");
    if (!tree || !values) return false;

    // Home selects the tree's single top item; each Right opens the item just
    // selected, and typing selects the child whose name begins so.
    Focus(tree);
    PausePumpingMessages(kFocusPause);
    PressKey(tree, VK_HOME);
    PausePumpingMessages(kHomePause);
    std::vector<std::string> keyNames;
    SplitString(registryPath, {"\\"}, true, keyNames);
    for (const std::string& name : keyNames) {
        PressKey(tree, VK_RIGHT);
        PausePumpingMessages(kExpandPause);
        Type(tree, name);
    }

    PausePumpingMessages(kBeforeValuesPause);
    Focus(values);
    PausePumpingMessages(kFocusPause);
    PressKey(values, VK_HOME);
    Type(values, valueName);
    return true;
}
