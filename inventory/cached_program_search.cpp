/*
 * Wraps a ProgramSearch and remembers its answers: whether a file exists, keyed by the lower-cased
 * path, and whether a drive is remote, keyed by its letter.
 */
#include "inventory/cached_program_search.h"

#include "text/ansi_case.h"

CachedProgramSearch::CachedProgramSearch(const ProgramSearch& search)
    : search_(search),
      systemDirectory_(search.SystemDirectory()),
      windowsDirectory_(search.WindowsDirectory()),
      pathVariable_(search.PathVariable()) {}

bool CachedProgramSearch::IsFile(const std::string& path) const {
    // try_emplace stores false as a placeholder and reports whether the key is new; only then is
    // the wrapped search asked, so each path is asked about once.
    const auto [known, added] = files_.try_emplace(ToLowerAnsi(path), false);
    if (added) known->second = search_.IsFile(path);
    return known->second;
}

bool CachedProgramSearch::IsRemote(const std::string& path) const {
    if (IsNetworkPath(path)) return true;
    if (path.size() < 2 || path[1] != ':') return search_.IsRemote(path);
    const char letter = ToUpperAnsi(path.substr(0, 1))[0];
    const auto [known, added] = remoteDrives_.try_emplace(letter, false);
    if (added) known->second = search_.IsRemote(std::string{letter, ':', '\\'});
    return known->second;
}
