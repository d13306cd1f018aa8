// Driving the real registry editor to a key, as the Jump to Registry command does.

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include "actions/registry_editor.h"
#include "framework/worker_thread.h"
#include "inventory/uninstall_source.h"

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
    return text.size() >= end.size() &&
           lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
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
            ASSERT_TRUE(OpenRegistryEditorAt(c.path)) << c.path;
            HWND editor = FindEditor();
            ASSERT_NE(editor, nullptr);
            reached = SelectedKey(editor);
        }
        EXPECT_TRUE(EndsWith(reached, "HKEY_LOCAL_MACHINE\\" + kKey))
            << c.path << " -> " << reached;
        CloseEditors();
    }
}

// While it looks for the editor, the thread still answers other threads'
// messages: a broadcast from another program must not wait for it.
TEST_F(RegistryEditor, GivesUpWhenNoEditorWindowAppearsAndKeepsAnswering) {
    // A program in the Windows folder's system32 that starts, shows no
    // editor window and ends.
    const EditorProgram silent = {"system32\\hostname.exe", "regedit_regedit"};
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    DWORD answeredAfter = 0;
    LRESULT answered = 0;
    WorkerThread sender;
    ASSERT_TRUE(sender.Start([&] {
        Sleep(500);
        const DWORD sent = GetTickCount();
        DWORD_PTR reply = 0;
        answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &reply);
        answeredAfter = GetTickCount() - sent;
    }));

    const DWORD start = GetTickCount();
    EXPECT_FALSE(OpenRegistryEditorAt("HKEY_LOCAL_MACHINE\\" + kKey, silent));
    // Ten searches with their pauses before it gives up.
    EXPECT_GE(GetTickCount() - start, 2900u);
    EXPECT_EQ(FindEditor(), nullptr);
    sender.Join();
    EXPECT_NE(answered, 0) << "a message sent during the search was not answered";
    EXPECT_LT(answeredAfter, 1000u);
    DestroyWindow(window);
}

TEST_F(RegistryEditor, ProgramThatCannotStartIsReported) {
    const EditorProgram missing = {"no-such-editor.exe", "regedit_regedit"};
    EXPECT_FALSE(OpenRegistryEditorAt("HKEY_LOCAL_MACHINE\\" + kKey, missing));
}

}  // namespace
