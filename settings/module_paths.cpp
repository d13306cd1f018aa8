/*
 * Splits a path at its last backslash or colon into its folder and its extensionless name.
 */
#include "settings/module_paths.h"

#include "text/ansi_text.h"

std::string FolderOfPath(const std::string& path) {
    const auto cut = FindLastCharOf(path, "\\:");
    return cut == std::string::npos ? path : path.substr(0, cut);
}

std::string BaseNameOfPath(const std::string& path) {
    const auto cut = FindLastCharOf(path, "\\:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    // Only the last dot goes: "App.v2.exe" gives "App.v2".
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}
