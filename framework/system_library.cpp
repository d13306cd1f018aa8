#include "framework/system_library.h"

#include <string>

#include "framework/system_folders.h"

namespace {

// The full path of a file in the system folder; "" when the folder is unknown.
std::string SystemFilePath(const char* fileName) {
    const std::string folder = SystemFolder();
    if (folder.empty()) return {};
    return folder + "\\" + fileName;
}

}  // namespace

UniqueLibrary LoadSystemLibrary(const char* fileName) {
    const std::string path = SystemFilePath(fileName);
    if (path.empty()) return {};
    // With a full path the altered search order starts in the library's own
    // folder and leaves out the program's; every Windows version has it,
    // unlike the LOAD_LIBRARY_SEARCH_ flags.
    return UniqueLibrary(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

HMODULE KeptSystemLibrary(const char* fileName) { return LoadSystemLibrary(fileName).release(); }
