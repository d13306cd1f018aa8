// Driving the real registry editor to a key, as the Jump to Registry command does.

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "actions/regedit_navigator.h"
#include "inventory/uninstall_entry.h"

namespace {

const std::string kKey = std::string(kUninstallBranch) + "\\UninstTest Jump Target";

HWND FindEditor() { return FindWindowA("RegEdit_RegEdit", nullptr); }

// The editor's status bar shows the selected key's path.
std::string SelectedKey(HWND editor) {
    HWND status = FindWindowExA(editor, nullptr, "msctls_statusbar32", nullptr);
    char text[1024] = {};
    SendMessageA(status, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

void CloseEditors() {
    while (HWND editor = FindEditor()) {
        DWORD process = 0;
        GetWindowThreadProcessId(editor, &process);
        HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, process);
        PostMessageA(editor, WM_CLOSE, 0, 0);
        if (handle) {
            if (WaitForSingleObject(handle, 5000) != WAIT_OBJECT_0) TerminateProcess(handle, 1);
            CloseHandle(handle);
        }
    }
}

// Key names compare ignoring case; the editor shows them as stored.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

class RegistryEditor : public testing::Test {
protected:
    void SetUp() override {
        CloseEditors();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kKey.c_str(), &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override {
        CloseEditors();
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, kKey.c_str());
    }
};

TEST_F(RegistryEditor, IsDrivenToTheKey) {
    const struct {
        std::string path;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\" + kKey},
        {"\\HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\Windows\\\\CurrentVersion\\Uninstall\\"
         "\\UninstTest Jump Target\\"},
    };
    // The typing races the editor filling its tree and its incremental search
    // timing out, which a busy machine can lose; one more try is allowed.
    constexpr int kTries = 2;
    for (const auto& c : cases) {
        std::string reached;
        for (int attempt = 0; attempt < kTries && !EndsWith(reached, "HKEY_LOCAL_MACHINE\\" + kKey);
             ++attempt) {
            CloseEditors();
            ASSERT_TRUE(RegeditNavigator(c.path, "")) << c.path;
            HWND editor = FindEditor();
            ASSERT_NE(editor, nullptr);
            reached = SelectedKey(editor);
        }
        EXPECT_TRUE(EndsWith(reached, "HKEY_LOCAL_MACHINE\\" + kKey)) << c.path << " -> " << reached;
        CloseEditors();
    }
}

TEST_F(RegistryEditor, GivesUpWhenNoEditorWindowAppears) {
    // A program that starts but never shows an editor window.
    const EditorProgram silent = {"cmd.exe /c exit 0", "regedit_regedit"};
    const DWORD start = GetTickCount();
    EXPECT_FALSE(RegeditNavigator("HKEY_LOCAL_MACHINE\\" + kKey, "", silent));
    // Ten searches with their pauses before it gives up.
    EXPECT_GE(GetTickCount() - start, 2900u);
    EXPECT_EQ(FindEditor(), nullptr);
}

TEST_F(RegistryEditor, ProgramThatCannotStartIsReported) {
    const EditorProgram missing = {"no-such-editor.exe", "regedit_regedit"};
    EXPECT_FALSE(RegeditNavigator("HKEY_LOCAL_MACHINE\\" + kKey, "", missing));
}

}  // namespace
