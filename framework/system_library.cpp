#include "framework/system_library.h"

std::string SystemFilePath(const char* fileName) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // 0 is a failure; a length of MAX_PATH or more is the size the folder would need.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::string(folder, length) + "\\" + fileName;
}

UniqueLibrary LoadSystemLibrary(const char* fileName) {
    const std::string path = SystemFilePath(fileName);
    if (path.empty()) return {};
    // With a full path the altered search order starts in the library's own
    // folder and leaves out the program's; every Windows version has it,
    // unlike the LOAD_LIBRARY_SEARCH_ flags.
    return UniqueLibrary(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
