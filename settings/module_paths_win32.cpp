#include <windows.h>

#include "settings/module_paths.h"

std::string ModuleFilePath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path cut at the buffer's end comes without its terminator.
    path[MAX_PATH - 1] = '\0';
    return path;
}

std::string ModuleFolder() { return FolderOfPath(ModuleFilePath()); }
std::string ModuleBaseName() { return BaseNameOfPath(ModuleFilePath()); }
