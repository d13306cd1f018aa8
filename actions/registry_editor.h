#pragma once
// Opens the system's registry editor at a key by typing into its key tree as
// a user would.

#include <string>

// The program to start (a file name in the Windows folder) and the class of
// its main window.
struct EditorProgram {
    const char* fileName;
    const char* windowClass;
};

constexpr EditorProgram kRegistryEditor = {"regedit.exe", "regedit_regedit"};

// Starts the editor, finds its window and drives its key tree to the key
// (a root name and a subkey path), then puts the focus on the key's first
// value. Only a window of the editor this call started (or of the editor it
// handed over to) is driven, never another program's window of the same
// class. The calling thread's messages keep moving through the pauses; every
// keystroke waits a bounded time for the editor's answer, and the whole jump
// gives up after a bounded time. True when the whole key sequence was sent; false when
// the editor or one of its windows was not found, or the editor stopped
// answering.
bool OpenRegistryEditorAt(const std::string& registryPath,
                          const EditorProgram& editor = kRegistryEditor);
