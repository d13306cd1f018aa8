#pragma once
// Which programs the list shows, and in which order: the search and the
// hiding of system components pick them, the chosen column sorts them (both
// ways, blanks always last), and without a chosen column they keep the order
// they were read in.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inventory/program_inventory.h"
#include "views/program_columns.h"

struct SortOrder {
    Column column = Column::kName;
    bool descending = false;
    bool operator==(const SortOrder& other) const {
        return column == other.column && descending == other.descending;
    }
};

struct ProgramFilter {
    std::string loweredSearch;  // empty: every program
    bool showSystemComponents = true;
};

// What sorting asks of the platform: a column's text as the list shows it,
// and the key that orders texts as the user's locale does, ignoring case
// (keys compare byte by byte).
struct SortTexts {
    std::function<std::string(const UninstallEntry& entry, Column column)> textOf;
    std::function<std::string(const std::string& text)> collationKey;
};

// The programs to show, from the ids in the order they were read: those the
// filter passes (`searchable` gives an entry's searchable text), sorted by
// `order` when there is one. Sorting is stable: equal values keep the order
// they were read in. Texts compare by their collation keys, dates and sizes
// by value; a blank value (an empty text, a missing date or size) comes last
// whichever way the column is sorted.
std::vector<EntryId> ArrangePrograms(
    const ProgramInventory& inventory, const std::vector<EntryId>& readOrder,
    const ProgramFilter& filter,
    const std::function<const std::string&(EntryId id, const UninstallEntry& entry)>& searchable,
    const std::optional<SortOrder>& order, const SortTexts& texts);

// The values the list needs of every program to show them so: the name and
// the uninstall command (whether a registration is listed at all), and what
// the filter and the order look at. A scan reads only these first; the others
// can wait until a program is drawn in the Details view or acted on.
std::vector<std::string> ValuesToArrange(const ProgramFilter& filter,
                                         const std::optional<SortOrder>& order);
