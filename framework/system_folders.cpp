#include "framework/system_folders.h"

#include <windows.h>

#include "text/ansi_text.h"

namespace {

std::string QueryFolder(UINT(WINAPI* query)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = query(buffer, MAX_PATH);
    // 0 is a failure; a length of MAX_PATH or more is the size the folder would need.
    if (length == 0 || length >= MAX_PATH) return {};
    // A root folder ("C:\") is the one case that ends in a separator. By
    // characters: a double-byte character may end in the byte of a backslash.
    return TrimTrailingChars(std::string(buffer, length), "\\");
}

}  // namespace

std::string SystemFolder() { return QueryFolder(GetSystemDirectoryA); }

std::string SharedWindowsFolder() { return QueryFolder(GetSystemWindowsDirectoryA); }
