#pragma once
// The running executable's path, folder and name: everything the program
// reads beside itself is named from these.

#include <string>

// Folder of an executable path: cut at the last backslash or colon, which
// goes too. "C:\Tools\App.exe" gives "C:\Tools", "C:\App.exe" gives "C:" and
// "\\server\share\App.exe" gives "\\server\share".
std::string FolderOfPath(const std::string& path);
// File name without folder and without its last extension.
std::string BaseNameOfPath(const std::string& path);

// The executable's full path, its folder (no trailing backslash) and its file
// name without the extension (Windows only).
std::string ModuleFilePath();
std::string ModuleFolder();
std::string ModuleBaseName();
