#pragma once
// Opens the system's registry editor at a key by typing into its key tree
// as a user would.

#include <string>

// The program to start and the class of its main window.
struct EditorProgram {
    const char* commandLine;
    const char* windowClass;
};

constexpr EditorProgram kRegistryEditor = {"regedit.exe", "regedit_regedit"};

// True when the whole key sequence was sent; false when the editor or one of
// its windows was not found.
bool RegeditNavigator(const std::string& registryPath, const std::string& valueName,
                      const EditorProgram& editor = kRegistryEditor);
