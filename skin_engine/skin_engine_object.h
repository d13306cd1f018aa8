#pragma once
// The engine object and its gamma object, and the count of what keeps the
// DLL loaded.

#include <windows.h>

// Objects alive plus server locks; the DLL may unload when it is zero.
void LockModule();
void UnlockModule();
bool ModuleInUse();

// A new engine, handed out through its interface `iid`.
HRESULT CreateSkinEngine(REFIID iid, void** object);
