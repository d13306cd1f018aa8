#pragma once
// What the program list shows of a program in its columns, read from the
// registration: the publisher and version as written, the install date as a
// date, the size the installer estimated, and where it is registered. Also
// the programs that Windows' own list hides, and what a search looks at.

#include <cstdint>
#include <optional>
#include <string>

#include "inventory/uninstall_entry.h"

// The Details view's columns, in their order.
enum class Column : int { kName, kPublisher, kVersion, kInstalledOn, kSize, kSource };
constexpr int kColumnCount = 6;

struct InstallDate {
    int year = 0;
    int month = 0;
    int day = 0;
    // yyyymmdd as a number: dates compare as their values do.
    long Value() const { return (year * 100L + month) * 100L + day; }
};

// "InstallDate" as installers write it: "yyyymmdd", "yyyy-mm-dd" or
// "m/d/yyyy" (month and day with one or two digits), blanks around it
// allowed; nothing for any other text or for a day that does not exist.
std::optional<InstallDate> ParseInstallDate(const std::string& text);
// "yyyy-mm-dd".
std::string IsoDateText(const InstallDate& date);

// The size the installer estimated ("EstimatedSize", a REG_DWORD in KiB);
// nothing when it is missing or zero, or more than 1 TiB (no program is).
std::optional<std::uint32_t> EstimatedSizeKib(const UninstallEntry& entry);

// Where a program is registered, as the Source column names it.
enum class RegistrationKind { k64Bit, k32Bit, kCurrentUser };
RegistrationKind KindOf(const UninstallSource& source);

// True for what Windows' own list of programs hides: system components
// ("SystemComponent" = 1), parts of another program ("ParentKeyName") and
// updates ("ReleaseType" "Security Update", "Update Rollup" or "Hotfix").
bool IsSystemComponentOrUpdate(const UninstallEntry& entry);

// What a search looks at: the name, the publisher and the key's name, in
// lower case, each apart from the others.
std::string SearchableText(const UninstallEntry& entry);
// True when the searchable text holds the lower-cased text of a search,
// found on a character boundary of the code page; every program matches an
// empty search.
bool MatchesSearch(const std::string& searchableText, const std::string& loweredSearch);
