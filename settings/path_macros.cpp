/*
 * Expands percent-enclosed names in paths in two stages. The first covers fixed folder macros,
 * whose folders FolderMacros asks of a MacroPlatform on first use and caches under a mutex. The
 * second covers environment references, looked up in a table built from the platform's environment
 * block. Both stages match without regard to case, on character boundaries of the platform's code
 * page, and replace only the first occurrence of each name.
 */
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
    // A separator found as a character of its own is dropped: "C:\" becomes "C:".
    if (!path.empty() && FindLastCharOf(path, "\\", isLeadByte) == path.size() - 1) path.pop_back();
    return path;
}

std::string Substitute(const std::string& text, const MacroTable& table,
                       LeadBytePredicate isLeadByte) {
    std::string working = text;
    for (const auto& [name, value] : table) {
        // The search runs on lowered copies, so "%windir%" matches "%WINDIR%". The value replaces
        // that span in the working text, which later names then search, values already put in
        // included.
        const auto p = FindOnCharBoundary(ToLowerAnsi(working), ToLowerAnsi(name), 0, isLeadByte);
        if (p != std::string::npos) working.replace(p, name.size(), value);
    }
    return working;
}

// The folder macros in the order they are applied (by byte value), each with
// the folder it stands for.
struct FolderMacro {
    const char* name;
    FolderMacros::Folder folder;
};
constexpr FolderMacro kFolderMacros[] = {
    {"%AppData%", FolderMacros::kAppData},
    {"%CommonAppData%", FolderMacros::kCommonAppData},
    // Deliberately the all-users folder, like "%CommonAppData%".
    {"%LocalAppData%", FolderMacros::kCommonAppData},
    {"%ModulePath%", FolderMacros::kModule},
    {"%Personal%", FolderMacros::kPersonal},
    {"%SystemDirectory%", FolderMacros::kSystem},
    {"%TempDirectory%", FolderMacros::kTemp},
    {"%Windows%", FolderMacros::kWindows},
    {"%WindowsDirectory%", FolderMacros::kWindows},
};

MacroTable EnvironmentTable(const MacroPlatform& platform) {
    MacroTable table;
    const std::string block = platform.EnvironmentBlock();
    std::vector<std::string> pieces;
    for (std::string::size_type start = 0; start < block.size();) {
        const auto end = block.find('\0', start);
        const std::string entry = block.substr(start, end - start);
        // The empty entry is the block's terminating empty string, so reading stops there.
        if (entry.empty()) break;
        SplitString(entry, {"="}, true, pieces, platform.LeadByte());
        // Only an entry that splits into exactly two pieces is kept, under its name wrapped in
        // percent signs, such as "%TEMP%".
        if (pieces.size() == 2)
            table["%" + pieces[0] + "%"] = WithoutTrailingBackslash(pieces[1], platform.LeadByte());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return table;
}

}  // namespace

std::string FolderMacros::FolderPath(Folder folder) const {
    const LeadBytePredicate isLeadByte = platform_.LeadByte();
    switch (folder) {
        case kWindows: return WithoutTrailingBackslash(platform_.WindowsDirectory(), isLeadByte);
        case kTemp: return WithoutTrailingBackslash(platform_.TempDirectory(), isLeadByte);
        case kSystem: return WithoutTrailingBackslash(platform_.SystemDirectory(), isLeadByte);
        case kModule: return FolderOfPath(platform_.ModuleFilePath());
        case kPersonal:
            return WithoutTrailingBackslash(platform_.ShellFolder(kCsidlPersonal), isLeadByte);
        case kAppData:
            return WithoutTrailingBackslash(platform_.ShellFolder(kCsidlAppData), isLeadByte);
        case kCommonAppData:
            return WithoutTrailingBackslash(platform_.ShellFolder(kCsidlCommonAppData), isLeadByte);
        case kCount: break;
    }
    return {};
}

std::string FolderMacros::Substitute(const std::string& text) const {
    // Every macro begins with a percent sign.
    if (text.find('%') == std::string::npos) return text;
    const LeadBytePredicate isLeadByte = platform_.LeadByte();
    std::string working = text;
    // The table's fixed order tries "%Windows%" before "%WindowsDirectory%". The shorter name
    // cannot match inside the longer one, because its closing percent sign meets the "D".
    for (const FolderMacro& macro : kFolderMacros) {
        const std::string name = macro.name;
        const auto p = FindOnCharBoundary(ToLowerAnsi(working), ToLowerAnsi(name), 0, isLeadByte);
        if (p == std::string::npos) continue;
        std::string value;
        {
            // The lock covers only the cache slot. A folder is asked of the platform once per
            // instance, even when the answer is empty or several threads ask together.
            const std::lock_guard<std::mutex> lock(mutex_);
            std::optional<std::string>& folder = folders_[macro.folder];
            if (!folder) folder = FolderPath(macro.folder);
            value = *folder;
        }
        // A folder the platform could not name leaves its macro as written.
        if (!value.empty()) working.replace(p, name.size(), value);
    }
    return working;
}

std::string SubstituteFolderMacros(const std::string& text, const MacroPlatform& platform) {
    return FolderMacros(platform).Substitute(text);
}

std::string SubstituteEnvironmentMacros(const std::string& text, const MacroPlatform& platform) {
    return Substitute(text, EnvironmentTable(platform), platform.LeadByte());
}

PathExpander::PathExpander(const MacroPlatform& platform)
    : folders_(platform), platform_(platform), isLeadByte_(platform.LeadByte()) {}

std::string PathExpander::Expand(const std::string& text) const {
    // Every macro and reference begins with a percent sign.
    if (text.find('%') == std::string::npos) return text;
    // Folder macros come first, so an environment variable named like one, such as "AppData", only
    // takes effect where the platform could not name that folder.
    const std::string folders = folders_.Substitute(text);
    // No percent sign is left, so the environment is never read.
    if (folders.find('%') == std::string::npos) return folders;
    // The table is built at most once, even when threads race; later calls only read it.
    std::call_once(environmentRead_, [this] { environment_ = EnvironmentTable(platform_); });
    return Substitute(folders, environment_, isLeadByte_);
}
