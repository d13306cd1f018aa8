#pragma once
// The system's own folders, named as a program that runs with raised rights
// must name them (Windows only). No trailing backslash; "" when unknown.

#include <string>

// The system folder (SysWOW64 for this 32-bit program on a 64-bit Windows).
std::string SystemFolder();
// The Windows folder that every user shares. For a program that is not marked
// as aware of Terminal Services, GetWindowsDirectoryA names a folder of the
// user's own there, which the user can write to.
std::string SharedWindowsFolder();
