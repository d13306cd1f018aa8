#include "inventory/cached_program_search.h"

#include "text/ansi_case.h"

CachedProgramSearch::CachedProgramSearch(const ProgramSearch& search)
    : search_(search),
      systemDirectory_(search.SystemDirectory()),
      windowsDirectory_(search.WindowsDirectory()),
      pathVariable_(search.PathVariable()) {}

bool CachedProgramSearch::IsFile(const std::string& path) const {
    const auto [known, added] = files_.try_emplace(ToLowerAnsi(path), false);
    if (added) known->second = search_.IsFile(path);
    return known->second;
}
