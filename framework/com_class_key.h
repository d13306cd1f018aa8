#pragma once
// Where a COM class is registered.

#include <windows.h>

#include <objbase.h>

#include <string>

#include "text/wide_text.h"

// "CLSID\{...}": where a class is registered below HKEY_CLASSES_ROOT.
inline std::string ClassKeyPath(REFCLSID clsid) {
    wchar_t text[40] = {};
    StringFromGUID2(clsid, text, static_cast<int>(sizeof text / sizeof text[0]));
    return "CLSID\\" + AnsiFromWide(text, lstrlenW(text));
}
