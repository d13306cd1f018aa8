#pragma once
// The programs of the last scan: the registrations that are listed, each held
// once, in the order they were read (sources in listing order, the
// registry's order within each). An entry is known by its id, its place in
// that order, until the next scan; a removed entry leaves a gap, so no id
// ever moves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "inventory/uninstall_entry.h"

using EntryId = std::uint32_t;

class ProgramInventory {
public:
    // Forgets every entry; ids start again at 0.
    void Clear();
    // Keeps the entry when it is listed (IsListable) and gives its id; an
    // entry that is not listed is let go.
    std::optional<EntryId> Add(UninstallEntry&& entry);
    // The entry, or null for an id that was removed or never given.
    const UninstallEntry* Find(EntryId id) const;
    // Puts the entry in the place of the one held under `id` (the same
    // registration, read again); false when none is held there.
    bool Replace(EntryId id, UninstallEntry&& entry);
    // Lets the entry go; its id is never given again.
    void Remove(EntryId id);
    // How many entries are held.
    std::size_t Count() const { return count_; }

private:
    std::vector<std::optional<UninstallEntry>> entries_;
    std::size_t count_ = 0;
};
