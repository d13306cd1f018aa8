#pragma once
// The program a registration's command line starts. The program runs
// elevated, so a bare name is looked for only in folders that ordinary users
// cannot write to: never beside this program nor in the current directory,
// where the platform's own search would find a file planted by anyone.

#include <cstddef>
#include <string>
#include <vector>

// True for a UNC path ("\\server\share\...", also written with forward
// slashes or as "\\?\UNC\..."): a file of another machine.
bool IsNetworkPath(const std::string& path);
#include "text/ansi_text.h"

// What finding a command's program asks of the file system.
class ProgramSearch {
public:
    virtual ~ProgramSearch() = default;
    // True when the path names an existing file (not a folder).
    virtual bool IsFile(const std::string& path) const = 0;
    virtual std::string SystemDirectory() const = 0;   // no trailing backslash
    virtual std::string WindowsDirectory() const = 0;  // no trailing backslash
    virtual std::string PathVariable() const = 0;      // the value of PATH
    // The text with its environment references (%NAME%) replaced as the
    // system replaces them in a value stored as REG_EXPAND_SZ.
    virtual std::string ExpandEnvironment(const std::string& text) const = 0;
    // Where a path really leads for the program being started; the identity by default
    // (a 64-bit registration's program under WOW64 maps the system folder to Sysnative).
    virtual std::string MapPath(const std::string& path) const { return path; }
    // True when the path leads over the network: a UNC path, or one on a
    // remote drive. Looking at such a file may wait for a server.
    virtual bool IsRemote(const std::string& path) const { return IsNetworkPath(path); }
    // Which bytes open a double-byte character in the paths' code page.
    virtual LeadBytePredicate LeadByte() const { return IsAnsiLeadByte; }
};

// The longest path the ANSI file calls accept (MAX_PATH less its terminator);
// a longer text can never name a file for them.
constexpr std::size_t kLongestAnsiPath = 259;

// The texts the platform tries, in order, as the program of a command line:
// the quoted first word; or, unquoted, the text up to each space in turn and
// finally the whole text (trimmed).
// - Leading and trailing blanks (spaces, tabs) are ignored; a tab separates
//   words as a space does, and a run of blanks counts once.
// - A quote opens a path only as the first character; one never closed runs
//   to the end of the line. The quoted text is trimmed; when it is empty
//   there is no candidate (the words after it are not tried).
// - A quote inside an unquoted word is part of the text.
// - Texts longer than kLongestAnsiPath are left out.
std::vector<std::string> ProgramCandidates(const std::string& commandLine);

// What looking for a command's program found.
struct ProgramLookup {
    enum class Outcome {
        kFound,     // exactly one candidate names a program: `program`
        kNotFound,  // none does
        kAmbiguous  // more than one does: which one the user meant is a guess
    };
    Outcome outcome = Outcome::kNotFound;
    std::string program;  // empty unless found
};

// The program the command line starts, looked for as CreateProcess would look
// for it, except:
// - CreateProcess runs the first candidate that names a file. Of an unquoted
//   command with blanks ("C:\Program Files\Vendor Tool\un.exe /x") a file
//   planted at an earlier candidate ("C:\Program.exe") would run instead of
//   the program meant, with this program's rights: every candidate is tried,
//   and when more than one names a file the command is ambiguous.
// - A bare name (no folder) is never looked for in the program's own folder
//   or the current directory: only in the system folder, the Windows folder,
//   then each absolute folder of PATH (relative PATH entries such as "." are
//   skipped); it names the first file found there.
// Further:
// - ".exe" is added to a candidate whose file name has no extension.
// - Only fully qualified paths reach IsFile: "X:\..." or "X:/..." and UNC or
//   device paths ("\\server\share\..."); drive-relative "C:x.exe",
//   root-relative "\dir\x.exe" and "dir\x.exe" depend on the current
//   directory and are never looked up.
// - A file name ending in a dot has an extension (nothing is added), as on
//   Windows; trailing dots and spaces are left for the file system to judge.
// - PATH entries may be quoted and may end in backslashes (characters of the
//   search's code page: a double-byte character's second byte is none).
// - The program is the mapped path (MapPath) of the candidate as written, or
//   of the folder, a backslash and the candidate.
ProgramLookup LookUpCommandProgram(const std::string& commandLine, const ProgramSearch& search);
// The program when exactly one is found; empty when none is or the command is
// ambiguous.
std::string FindCommandProgram(const std::string& commandLine, const ProgramSearch& search);
