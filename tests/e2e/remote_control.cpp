// Drives the program's main window from outside, for scripts:
//   uninstaller_remote wait    waits until a main window is shown
//   uninstaller_remote close   closes it as the Esc key would, and waits until it is gone
// Exit code 0 on success, 1 when no main window came or it did not go.

#include <cstdio>
#include <cstring>

#include "tests/e2e/program_driver.h"

namespace {

constexpr DWORD kLimitMs = 60000;
constexpr DWORD kPollMs = 100;
constexpr char kTitle[] = " Uninstaller 1.0";

BOOL CALLBACK FindShownMainWindow(HWND window, LPARAM parameter) {
    if (!IsWindowVisible(window) || !IsMainWindow(window) || WindowText(window) != kTitle)
        return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

HWND FindMainWindow() {
    HWND found = nullptr;
    EnumWindows(FindShownMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool WaitUntil(bool (*condition)()) {
    for (DWORD waited = 0; waited < kLimitMs; waited += kPollMs) {
        if (condition()) return true;
        Sleep(kPollMs);
    }
    return condition();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
        if (WaitUntil([] { return FindMainWindow() != nullptr; })) return 0;
        std::fprintf(stderr, "no main window within %lu s\n", kLimitMs / 1000);
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "close") == 0) {
        const HWND window = FindMainWindow();
        if (!window) {
            std::fprintf(stderr, "no main window to close\n");
            return 1;
        }
        PressDialogButton(window, IDCANCEL);
        if (WaitUntil([] { return FindMainWindow() == nullptr; })) return 0;
        std::fprintf(stderr, "the main window did not close\n");
        return 1;
    }
    std::fprintf(stderr, "usage: uninstaller_remote wait|close\n");
    return 2;
}
