#pragma once
// An owner for a key handle of the Windows registry (Windows only).

#include <windows.h>

#include "framework/unique_handle.h"

struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};
using UniqueRegKey = UniqueHandle<HKEY, RegKeyTraits>;
