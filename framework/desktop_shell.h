#pragma once
// Opening a web address as the signed-in user would, not as this program.

#include <string>

// Hands the address to the shell of the signed-in user's desktop, which opens
// it with its own rights and associations: the program runs elevated, and a
// browser it started itself would run elevated too. The shell's ShellExecute
// is reached through the desktop's own window (its shell view's automation
// object). False when there is no such shell to hand it to (none is running,
// or it refuses); nothing was opened then.
bool OpenWithDesktopShell(const std::string& address);
