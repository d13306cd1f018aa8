#include "framework/system_folders.h"

#include <windows.h>

namespace {

std::string QueryFolder(UINT(WINAPI* query)(LPSTR, UINT)) {
    char buffer[MAX_PATH] = {};
    const UINT length = query(buffer, MAX_PATH);
    // 0 is a failure; a length of MAX_PATH or more is the size the folder would need.
    if (length == 0 || length >= MAX_PATH) return {};
    std::string folder(buffer, length);
    // A root folder ("C:\") is the one case that ends in a separator.
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

}  // namespace

std::string SystemFolder() { return QueryFolder(GetSystemDirectoryA); }

std::string SharedWindowsFolder() { return QueryFolder(GetSystemWindowsDirectoryA); }
