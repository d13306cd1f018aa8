#include "inventory/command_program.h"

namespace {

constexpr char kBlanks[] = " \t";
constexpr char kProgramExtension[] = ".exe";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the file name starts: after the last separator or drive colon. The
// second byte of a double-byte character may equal a backslash, so those
// characters are stepped over whole.
std::size_t FileNameStart(const std::string& path, LeadBytePredicate isLeadByte) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
            ++i;
        } else if (IsSeparator(c) || c == ':') {
            start = i + 1;
        }
    }
    return start;
}

// As CreateProcess does: a name without a dot gets ".exe"; "name." keeps its
// dot and gets nothing.
std::string WithProgramExtension(const std::string& candidate, LeadBytePredicate isLeadByte) {
    if (candidate.find('.', FileNameStart(candidate, isLeadByte)) != std::string::npos)
        return candidate;
    return candidate + kProgramExtension;
}

bool IsBareName(const std::string& path, LeadBytePredicate isLeadByte) {
    return FileNameStart(path, isLeadByte) == 0;
}

// "X:\..." and "\\server\share\..." (and "\\?\...", "\\.\..."): paths whose
// meaning does not depend on the current drive or directory.
bool IsFullyQualified(const std::string& path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;
    const char drive = path.empty() ? '\0' : path[0];
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return path.size() >= 3 && letter && path[1] == ':' && IsSeparator(path[2]);
}

// A PATH entry as a folder: quotes dropped (a file name cannot hold one, and
// entries are often written quoted), blanks trimmed, trailing separators
// removed: characters, not bytes, so that a double-byte character ending in
// the byte of a backslash keeps its second byte. Empty when the entry is not
// fully qualified.
std::string PathEntryFolder(const std::string& entry, LeadBytePredicate isLeadByte) {
    const std::string folder = TrimTrailingChars(
        TrimChars(RemoveChars(entry, "\"", isLeadByte), kBlanks, isLeadByte), "\\/", isLeadByte);
    return IsFullyQualified(folder + "\\") ? folder : std::string();
}

// The folders a bare name is looked for in, in CreateProcess's order without
// the program's own folder and the current directory (anyone may write to
// them: a program started from Downloads would run a planted "cmd.exe" with
// this program's rights) and without the 16-bit system folder (it holds no
// programs).
std::vector<std::string> BareNameFolders(const ProgramSearch& search) {
    std::vector<std::string> folders;
    const auto add = [&folders, &search](const std::string& entry) {
        std::string folder = PathEntryFolder(entry, search.LeadByte());
        if (!folder.empty()) folders.push_back(std::move(folder));
    };
    add(search.SystemDirectory());
    add(search.WindowsDirectory());
    const std::string path = search.PathVariable();
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        add(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// The mapped path when it names a file, else empty.
std::string ExistingFile(const std::string& path, const ProgramSearch& search) {
    std::string mapped = search.MapPath(path);
    return search.IsFile(mapped) ? mapped : std::string();
}

}  // namespace

bool IsNetworkPath(const std::string& path) {
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
    // "\\?\C:\..." and "\\.\C:\..." name local files and devices;
    // "\\?\UNC\server\..." another machine's.
    if ((path[2] == '?' || path[2] == '.') && path.size() >= 4 && IsSeparator(path[3])) {
        const std::string rest = path.substr(4, 4);
        return rest.size() == 4 && (rest[0] == 'U' || rest[0] == 'u') &&
               (rest[1] == 'N' || rest[1] == 'n') && (rest[2] == 'C' || rest[2] == 'c') &&
               IsSeparator(rest[3]);
    }
    return true;
}

std::vector<std::string> ProgramCandidates(const std::string& commandLine) {
    std::vector<std::string> candidates;
    const std::string text = TrimChars(commandLine, kBlanks);
    if (text.empty()) return candidates;

    if (text[0] == '"') {
        // The quote and blanks cannot be the second byte of a double-byte
        // character, so the quoted path is never cut inside one.
        const auto close = text.find('"', 1);
        const std::string quoted = TrimChars(
            text.substr(1, close == std::string::npos ? std::string::npos : close - 1), kBlanks);
        if (!quoted.empty() && quoted.size() <= kLongestAnsiPath) candidates.push_back(quoted);
        return candidates;
    }

    // Each word end in turn: "C:\Program Files\App\un.exe /x" tries
    // "C:\Program", "C:\Program Files\App\un.exe", then the whole text.
    for (std::size_t end = 1; end <= text.size() && end <= kLongestAnsiPath; ++end) {
        if (end == text.size() || (IsBlank(text[end]) && !IsBlank(text[end - 1])))
            candidates.push_back(text.substr(0, end));
    }
    return candidates;
}

ProgramLookup LookUpCommandProgram(const std::string& commandLine, const ProgramSearch& search) {
    const LeadBytePredicate isLeadByte = search.LeadByte();
    std::vector<std::string> folders;
    bool foldersRead = false;
    ProgramLookup lookup;
    for (const std::string& candidate : ProgramCandidates(commandLine)) {
        const std::string name = WithProgramExtension(candidate, isLeadByte);
        std::string found;
        if (IsBareName(name, isLeadByte)) {
            if (!foldersRead) {
                folders = BareNameFolders(search);
                foldersRead = true;
            }
            for (const std::string& folder : folders) {
                found = ExistingFile(folder + "\\" + name, search);
                if (!found.empty()) break;
            }
        } else if (IsFullyQualified(name)) {
            found = ExistingFile(name, search);
        }
        // Any other path ("bin\x.exe", "C:x.exe", "\x.exe") would be resolved
        // against the current drive or directory: not looked up.
        if (found.empty()) continue;
        if (lookup.outcome == ProgramLookup::Outcome::kFound) {
            // A second program: no later candidate can settle which one is meant.
            return {ProgramLookup::Outcome::kAmbiguous, {}};
        }
        lookup = {ProgramLookup::Outcome::kFound, std::move(found)};
    }
    return lookup;
}

std::string FindCommandProgram(const std::string& commandLine, const ProgramSearch& search) {
    return LookUpCommandProgram(commandLine, search).program;
}
