#pragma once
// Waiting on the user-interface thread without stopping its messages: other
// programs' broadcasts and sent messages, and the thread's own posted ones,
// are dispatched while the wait lasts, so that nobody who waits for one of the
// thread's windows waits for ever.

#include <windows.h>

// Returns when the handle is signalled. A quit message that arrives meanwhile
// is posted again afterwards, for the thread's own loop.
void WaitPumpingMessages(HANDLE handle);
// The same, giving up after `limitMs`.
void WaitPumpingMessages(HANDLE handle, DWORD limitMs);
// Returns after `milliseconds`, dispatching messages in the meantime.
void PausePumpingMessages(DWORD milliseconds);
