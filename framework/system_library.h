#pragma once
// Libraries of the system, loaded from the system folder by their full path.
// The program runs with raised rights from wherever it was unpacked, often a
// downloads folder; a library asked for by its bare name may be looked for in
// the program's own folder first, where anyone could have left a file of that
// name.

#include <windows.h>

#include "framework/unique_handle.h"

struct LibraryTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE library) { FreeLibrary(library); }
};
using UniqueLibrary = UniqueHandle<HMODULE, LibraryTraits>;

// Loads the library from the system folder and nowhere else; the libraries it
// imports are looked for from the system folder on, not in the program's
// folder. An empty owner when the folder is unknown or the library missing.
UniqueLibrary LoadSystemLibrary(const char* fileName);

// The library's export of that name as a function of the given type; null when
// the library or the export is missing.
template <typename Function>
Function FindExport(HMODULE library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A library the program first needs after it has started, loaded on the first
// call and kept for the rest of the process: what the start does not need is
// not loaded on the way to the first look. Null when the library is missing.
HMODULE KeptSystemLibrary(const char* fileName);

// The export of such a library; null when the library or the export is
// missing. Callers keep it in a static, so that each is looked up once.
template <typename Function>
Function LateSystemExport(const char* fileName, const char* name) {
    return FindExport<Function>(KeptSystemLibrary(fileName), name);
}
