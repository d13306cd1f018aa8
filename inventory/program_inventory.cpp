/*
 * Keeps entries in a vector of optional slots whose index is the id; Remove empties a slot instead
 * of erasing it, so later ids stay put, and count_ counts only the filled slots.
 */
#include "inventory/program_inventory.h"

void ProgramInventory::Clear() {
    entries_.clear();
    count_ = 0;
}

std::optional<EntryId> ProgramInventory::Add(UninstallEntry&& entry) {
    if (!IsListable(entry)) return std::nullopt;
    const auto id = static_cast<EntryId>(entries_.size());
    entries_.emplace_back(std::move(entry));
    ++count_;
    return id;
}

const UninstallEntry* ProgramInventory::Find(EntryId id) const {
    if (id >= entries_.size() || !entries_[id]) return nullptr;
    return &*entries_[id];
}

bool ProgramInventory::Replace(EntryId id, UninstallEntry&& entry) {
    if (id >= entries_.size() || !entries_[id]) return false;
    entries_[id] = std::move(entry);
    return true;
}

void ProgramInventory::Remove(EntryId id) {
    if (id >= entries_.size() || !entries_[id]) return;
    // Checking the slot first keeps count_ from dropping twice for one id.
    entries_[id].reset();
    --count_;
}
