#pragma once
// Which icon source the program list shows in which image of its image lists:
// a cache of the sources shown most recently, so that the images held follow
// what the window shows, not how many programs are registered. Slot 0 is the
// default icon and never changes hands; slots 1 to the capacity are given to
// sources as their icons come and taken back from the one used least
// recently when they are all taken.

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An icon source: its path as the file system compares it (folded case) and
// the icon's index in the file.
using IconKey = std::pair<std::string, int>;

class IconSlots {
public:
    static constexpr int kDefaultSlot = 0;

    explicit IconSlots(int capacity);

    int Capacity() const { return capacity_; }
    // Adds slots; a capacity never shrinks.
    void Grow(int capacity);

    // The slot that shows the source (kDefaultSlot for a source known to have
    // no icon of its own), which now counts as just used; nothing for a
    // source that has not been loaded or was forgotten.
    std::optional<int> Find(const IconKey& key);
    // A slot for the source's newly loaded icon: a free one, else the one used
    // least recently, whose source is forgotten.
    int Assign(const IconKey& key);
    // Remembers that the source has no icon of its own. As many such sources
    // as there are slots are remembered, the most recent ones.
    void AssignNone(const IconKey& key);

private:
    struct Use {
        IconKey key;
        int slot;
    };
    using Uses = std::list<Use>;  // most recently used first

    void Forget(const IconKey& key);

    int capacity_;
    Uses images_;  // sources that hold a slot
    Uses none_;    // sources without an icon
    std::map<IconKey, Uses::iterator> known_;
    std::vector<int> free_;
};
