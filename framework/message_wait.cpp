#include "framework/message_wait.h"

#include "framework/message_loop.h"

namespace {

// Dispatches everything queued now; false when it met the quit message, whose
// code is then in `quitCode`.
bool DispatchQueued(int& quitCode) {
    MSG message = {};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
            return false;
        }
        MessageLoop* loop = MessageLoop::ForThread();
        if (loop && loop->PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

// Waits until the handle is signalled (none: until the time is up).
void Wait(HANDLE handle, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        if (!DispatchQueued(quitCode)) quit = true;
        DWORD remaining = INFINITE;
        if (milliseconds != INFINITE) {
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= milliseconds) break;
            remaining = milliseconds - elapsed;
        }
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(handle ? 1 : 0, handle ? &handle : nullptr, remaining,
                                        QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_TIMEOUT || (handle && woken == WAIT_OBJECT_0)) break;
        if (woken == WAIT_FAILED) {
            // An invalid handle can never be waited on: do not spin.
            Sleep(handle ? 0 : remaining);
            break;
        }
    }
    if (quit) PostQuitMessage(quitCode);
}

}  // namespace

void WaitPumpingMessages(HANDLE handle) { Wait(handle, INFINITE); }

void WaitPumpingMessages(HANDLE handle, DWORD limitMs) { Wait(handle, limitMs); }

void PausePumpingMessages(DWORD milliseconds) { Wait(nullptr, milliseconds); }
