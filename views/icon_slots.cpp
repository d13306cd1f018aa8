/*
 * Keeps the slot of each icon source in a cache of recent use: known_ maps a key to its node in
 * one of two recency lists, images_ for sources that hold a real slot and none_ for sources known
 * to have no icon, while free_ holds slots no source uses. Find moves a hit to the front of its
 * list. Assign and AssignNone first Forget any earlier record of the key, so a key sits in one
 * list at a time.
 */
#include "views/icon_slots.h"

#include <algorithm>

IconSlots::IconSlots(int capacity) : capacity_(0) { Grow(capacity); }

void IconSlots::Grow(int capacity) {
    // Lowest slots are handed out first.
    for (int slot = capacity; slot > capacity_; --slot) free_.insert(free_.begin(), slot);
    capacity_ = std::max(capacity_, capacity);
}

std::optional<int> IconSlots::Find(const IconKey& key) {
    const auto known = known_.find(key);
    if (known == known_.end()) return std::nullopt;
    // The slot tells which list owns the node, so the splice stays inside that list.
    Uses& uses = known->second->slot == kDefaultSlot ? none_ : images_;
    uses.splice(uses.begin(), uses, known->second);
    return known->second->slot;
}

int IconSlots::Assign(const IconKey& key) {
    Forget(key);
    int slot = kDefaultSlot;
    if (!free_.empty()) {
        slot = free_.front();
        free_.erase(free_.begin());
    } else if (!images_.empty()) {
        slot = images_.back().slot;
        known_.erase(images_.back().key);
        images_.pop_back();
    } else {
        // Reached only with a capacity of 0.
        return kDefaultSlot;  // no slots at all
    }
    images_.push_front({key, slot});
    known_[key] = images_.begin();
    return slot;
}

void IconSlots::AssignNone(const IconKey& key) {
    Forget(key);
    none_.push_front({key, kDefaultSlot});
    known_[key] = none_.begin();
    // At least one source without an icon is kept, even at capacity 0.
    if (static_cast<int>(none_.size()) > std::max(capacity_, 1)) {
        known_.erase(none_.back().key);
        none_.pop_back();
    }
}

void IconSlots::Forget(const IconKey& key) {
    const auto known = known_.find(key);
    if (known == known_.end()) return;
    if (known->second->slot == kDefaultSlot) {
        none_.erase(known->second);
    } else {
        // lower_bound puts the slot back in ascending order, so the lowest free slot is handed out
        // first.
        free_.insert(std::lower_bound(free_.begin(), free_.end(), known->second->slot),
                     known->second->slot);
        images_.erase(known->second);
    }
    known_.erase(known);
}
