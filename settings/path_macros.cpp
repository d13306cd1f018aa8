#include "settings/path_macros.h"

#include <map>

#include "settings/module_paths.h"
#include "text/ansi_text.h"

namespace {

// Ordered by byte value, as the macros are applied.
using MacroTable = std::map<std::string, std::string>;

// One backslash less at the end, when the last character is one: in a
// double-byte code page the last byte may be a character's second byte.
std::string WithoutTrailingBackslash(std::string path, LeadBytePredicate isLeadByte) {
    if (!path.empty() && FindLastCharOf(path, "\\", isLeadByte) == path.size() - 1) path.pop_back();
    return path;
}

std::string Substitute(const std::string& text, const MacroTable& table,
                       LeadBytePredicate isLeadByte) {
    std::string working = text;
    for (const auto& [name, value] : table) {
        const auto p = FindOnCharBoundary(ToLowerAnsi(working), ToLowerAnsi(name), 0, isLeadByte);
        if (p != std::string::npos) working.replace(p, name.size(), value);
    }
    return working;
}

void AddIfNotEmpty(MacroTable& table, const char* name, const std::string& value) {
    if (!value.empty()) table[name] = value;
}

MacroTable FolderTable(const MacroPlatform& platform) {
    const LeadBytePredicate isLeadByte = platform.LeadByte();
    const auto folder = [isLeadByte](const std::string& path) {
        return WithoutTrailingBackslash(path, isLeadByte);
    };
    const std::string windows = folder(platform.WindowsDirectory());
    const std::string temp = folder(platform.TempDirectory());
    const std::string system = folder(platform.SystemDirectory());
    const std::string module = FolderOfPath(platform.ModuleFilePath());
    const std::string personal = folder(platform.ShellFolder(kCsidlPersonal));
    const std::string appData = folder(platform.ShellFolder(kCsidlAppData));
    const std::string commonAppData = folder(platform.ShellFolder(kCsidlCommonAppData));

    MacroTable table;
    AddIfNotEmpty(table, "%Windows%", windows);
    AddIfNotEmpty(table, "%WindowsDirectory%", windows);
    AddIfNotEmpty(table, "%TempDirectory%", temp);
    AddIfNotEmpty(table, "%SystemDirectory%", system);
    AddIfNotEmpty(table, "%ModulePath%", module);
    AddIfNotEmpty(table, "%Personal%", personal);
    AddIfNotEmpty(table, "%AppData%", appData);
    AddIfNotEmpty(table, "%CommonAppData%", commonAppData);
    // Deliberately the all-users folder, like "%CommonAppData%".
    AddIfNotEmpty(table, "%LocalAppData%", commonAppData);
    return table;
}

MacroTable EnvironmentTable(const MacroPlatform& platform) {
    MacroTable table;
    const std::string block = platform.EnvironmentBlock();
    std::vector<std::string> pieces;
    for (std::string::size_type start = 0; start < block.size();) {
        const auto end = block.find('\0', start);
        const std::string entry = block.substr(start, end - start);
        if (entry.empty()) break;
        SplitString(entry, {"="}, true, pieces, platform.LeadByte());
        if (pieces.size() == 2)
            table["%" + pieces[0] + "%"] = WithoutTrailingBackslash(pieces[1], platform.LeadByte());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return table;
}

}  // namespace

std::string SubstituteFolderMacros(const std::string& text, const MacroPlatform& platform) {
    return Substitute(text, FolderTable(platform), platform.LeadByte());
}

std::string SubstituteEnvironmentMacros(const std::string& text, const MacroPlatform& platform) {
    return Substitute(text, EnvironmentTable(platform), platform.LeadByte());
}

PathExpander::PathExpander(const MacroPlatform& platform)
    : folders_(FolderTable(platform)),
      environment_(EnvironmentTable(platform)),
      isLeadByte_(platform.LeadByte()) {}

std::string PathExpander::Expand(const std::string& text) const {
    // Every macro and reference begins with a percent sign.
    if (text.find('%') == std::string::npos) return text;
    return Substitute(Substitute(text, folders_, isLeadByte_), environment_, isLeadByte_);
}
