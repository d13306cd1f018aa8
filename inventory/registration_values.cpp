/*
 * Appends each value's name and text to one string block and keeps one slot per value, sorted by
 * name, that records the offset and lengths. Find, IsExpandable and At binary-search the slots and
 * return views into the block. A view stays valid only until the next Set, since appending may
 * move the block.
 */
#include "inventory/registration_values.h"

#include <algorithm>
#include <limits>

namespace {
// Value names hold up to 16,383 characters, two bytes each in a double-byte
// code page: more than a 16-bit length counts. Longer ones are cut there.
constexpr std::size_t kLongestName = std::numeric_limits<std::uint16_t>::max();
}  // namespace

std::string_view RegistrationValues::NameOf(const Slot& slot) const {
    return std::string_view(block_).substr(slot.offset, slot.nameLength);
}

std::vector<RegistrationValues::Slot>::const_iterator RegistrationValues::LowerBound(
    std::string_view name) const {
    return std::lower_bound(
        slots_.begin(), slots_.end(), name,
        [this](const Slot& slot, std::string_view wanted) { return NameOf(slot) < wanted; });
}

void RegistrationValues::Set(std::string_view name, std::string_view text, bool expandable,
                             bool cut) {
    // Names past 65,535 bytes are cut, so that the length fits the 16 bits of nameLength.
    name = name.substr(0, kLongestName);
    // The offset is the block's size before appending, so the name starts there and the text
    // follows at offset + nameLength; with a 100-byte block, the name "Foo" lies at 100 and its
    // text at 103.
    Slot slot = {static_cast<std::uint32_t>(block_.size()), static_cast<std::uint32_t>(text.size()),
                 static_cast<std::uint16_t>(name.size()), expandable, cut};
    block_.append(name);
    block_.append(text);
    // The binary search finds the sorted place, keeping the slots in byte order of their names,
    // which Find and LowerBound rely on.
    const auto at = LowerBound(name);
    const auto index = at - slots_.begin();
    // A name given again replaces the value; its old text stays unused in
    // the block, which a registry key's unique names never lets grow.
    if (at != slots_.end() && NameOf(*at) == name)
        slots_[index] = slot;
    else
        slots_.insert(slots_.begin() + index, slot);
}

void RegistrationValues::Compact() {
    block_.shrink_to_fit();
    slots_.shrink_to_fit();
}

std::optional<std::string_view> RegistrationValues::Find(std::string_view name) const {
    const auto at = LowerBound(name);
    if (at == slots_.end() || NameOf(*at) != name) return std::nullopt;
    return std::string_view(block_).substr(at->offset + at->nameLength, at->textLength);
}

bool RegistrationValues::IsExpandable(std::string_view name) const {
    const auto at = LowerBound(name);
    return at != slots_.end() && NameOf(*at) == name && at->expandable;
}

bool RegistrationValues::AnyCut() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.cut; });
}

bool RegistrationValues::operator==(const RegistrationValues& other) const {
    // Slots are sorted by name, so comparing them index by index pairs values of the same name;
    // differing counts fail at once.
    if (Count() != other.Count()) return false;
    for (std::size_t i = 0; i < Count(); ++i) {
        const Value a = At(i), b = other.At(i);
        if (a.name != b.name || a.text != b.text || a.expandable != b.expandable || a.cut != b.cut)
            return false;
    }
    return true;
}

RegistrationValues::Value RegistrationValues::At(std::size_t index) const {
    const Slot& slot = slots_[index];
    return {NameOf(slot),
            std::string_view(block_).substr(slot.offset + slot.nameLength, slot.textLength),
            slot.expandable != 0, slot.cut != 0};
}
