#pragma once
// The machine's Uninstall branch filled with registrations of the mix a real
// machine shows, with the program files their icons point at.

#include <string>

// What a fixture holds.
struct FixtureSummary {
    int registrations = 0;
    int listed = 0;  // with both DisplayName and UninstallString
    bool complete = false;
};

// Replaces the Uninstall branches (this is for a throwaway prefix) with
// `count` registrations: one in ten in the current user's branch, the rest in
// the machine's (on a 64-bit system half of them in its 64-bit view). Per
// hundred: 40 Windows Installer entries, 40 with
// an icon file of their own, 10 whose icon file is missing, 9 named only by
// an uninstaller that exists, 1 not listed. The per-program files are hard
// links to (or copies of) `app.exe` and `app.ico` in `templateFolder`, made
// under "C:\Program Files\Bench" and kept for the next, larger fixture.
FixtureSummary WriteUninstallFixture(int count, const std::string& templateFolder);

// Removes the branch's registrations again.
void ClearUninstallFixture();
