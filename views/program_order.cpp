/*
 * Builds the list's shown ids in two passes: a filter over the ids in read order (skipping ids the
 * inventory no longer finds, hidden system components and updates, and search misses), then, only
 * with a chosen column, a stable sort of those ids by one precomputed SortValue each.
 * ValuesToArrange names the registry values the filter and the sort read.
 */
#include "views/program_order.h"

#include <algorithm>

namespace {

// Dates and sizes fill only `number` and texts only `key`, so within one column the unused member
// is always equal and the comparison falls through to the other.
struct SortValue {
    bool blank = true;
    long long number = 0;
    std::string key;
};

SortValue ValueOf(const UninstallEntry& entry, Column column, const SortTexts& texts) {
    SortValue value;
    switch (column) {
        case Column::kInstalledOn:
            // The global ValueOf, which reads a registry value; the unqualified name would find
            // this namespace's overload.
            if (const auto date = ParseInstallDate(::ValueOf(entry, "InstallDate"))) {
                value.blank = false;
                value.number = date->Value();
            }
            break;
        case Column::kSize:
            if (const auto size = EstimatedSizeKib(entry)) {
                value.blank = false;
                value.number = *size;
            }
            break;
        default: {
            const std::string text = texts.textOf(entry, column);
            value.blank = text.empty();
            if (!value.blank) value.key = texts.collationKey(text);
            break;
        }
    }
    return value;
}

}  // namespace

std::vector<EntryId> ArrangePrograms(
    const ProgramInventory& inventory, const std::vector<EntryId>& readOrder,
    const ProgramFilter& filter,
    const std::function<const std::string&(EntryId id, const UninstallEntry& entry)>& searchable,
    const std::optional<SortOrder>& order, const SortTexts& texts) {
    std::vector<EntryId> shown;
    shown.reserve(readOrder.size());
    for (const EntryId id : readOrder) {
        const UninstallEntry* entry = inventory.Find(id);
        if (!entry) continue;
        if (!filter.showSystemComponents && IsSystemComponentOrUpdate(*entry)) continue;
        if (!filter.loweredSearch.empty() &&
            !MatchesSearch(searchable(id, *entry), filter.loweredSearch))
            continue;
        shown.push_back(id);
    }
    if (!order) return shown;

    struct Sorted {
        EntryId id;
        SortValue value;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(shown.size());
    for (const EntryId id : shown)
        sorted.push_back({id, ValueOf(*inventory.Find(id), order->column, texts)});
    const bool descending = order->descending;
    std::stable_sort(sorted.begin(), sorted.end(), [descending](const Sorted& a, const Sorted& b) {
        // Blanks come last either way, and two blanks compare equal, keeping read order. Example,
        // descending sizes 5, blank, 9: the result is 9, 5, blank.
        if (a.value.blank || b.value.blank) return !a.value.blank && b.value.blank;
        if (a.value.number != b.value.number)
            return descending ? a.value.number > b.value.number : a.value.number < b.value.number;
        return descending ? a.value.key > b.value.key : a.value.key < b.value.key;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i) shown[i] = sorted[i].id;
    return shown;
}

std::vector<std::string> ValuesToArrange(const ProgramFilter& filter,
                                         const std::optional<SortOrder>& order) {
    std::vector<std::string> names = {"DisplayName", "UninstallString"};
    if (!filter.showSystemComponents)
        names.insert(names.end(), {"SystemComponent", "ParentKeyName", "ReleaseType"});
    if (!filter.loweredSearch.empty()) names.push_back("Publisher");
    if (order) {
        switch (order->column) {
            case Column::kPublisher: names.push_back("Publisher"); break;
            case Column::kVersion: names.push_back("DisplayVersion"); break;
            case Column::kInstalledOn: names.push_back("InstallDate"); break;
            case Column::kSize: names.push_back("EstimatedSize"); break;
            case Column::kName:
            case Column::kSource: break;
        }
    }
    // Sorted and made unique, so Publisher asked for by both the search and the order appears
    // once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
