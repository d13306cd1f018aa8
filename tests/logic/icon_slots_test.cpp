#include "views/icon_slots.h"

#include <gtest/gtest.h>

#include <set>

namespace {

IconKey Key(int n) { return {"c:\\app" + std::to_string(n) + ".exe", 0}; }

// However many sources come and go, the slots in use never exceed the
// capacity; a source keeps its slot while it is used, and the one used least
// recently gives its slot up first.
TEST(IconSlots, HoldsAtMostItsCapacityAndGivesUpTheLeastRecentlyUsed) {
    IconSlots slots(3);
    EXPECT_FALSE(slots.Find(Key(1)));
    EXPECT_EQ(slots.Assign(Key(1)), 1);
    EXPECT_EQ(slots.Assign(Key(2)), 2);
    EXPECT_EQ(slots.Assign(Key(3)), 3);
    EXPECT_EQ(slots.Find(Key(1)), 1);  // now the most recently used

    // Key 2 is the least recently used: its slot goes to key 4.
    EXPECT_EQ(slots.Assign(Key(4)), 2);
    EXPECT_FALSE(slots.Find(Key(2)));
    EXPECT_EQ(slots.Find(Key(1)), 1);
    EXPECT_EQ(slots.Find(Key(3)), 3);
    EXPECT_EQ(slots.Find(Key(4)), 2);

    // Scrolling through many sources: every slot stays within the capacity.
    std::set<int> used;
    for (int n = 10; n < 1000; ++n) used.insert(slots.Assign(Key(n)));
    EXPECT_EQ(used, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(slots.Find(Key(999)), slots.Find(Key(999)));
    EXPECT_FALSE(slots.Find(Key(10)));
}

TEST(IconSlots, SourcesWithoutAnIconShowTheDefaultAndTakeNoSlot) {
    IconSlots slots(2);
    slots.AssignNone(Key(1));
    EXPECT_EQ(slots.Find(Key(1)), IconSlots::kDefaultSlot);
    EXPECT_EQ(slots.Assign(Key(2)), 1);
    EXPECT_EQ(slots.Assign(Key(3)), 2);
    EXPECT_EQ(slots.Find(Key(1)), IconSlots::kDefaultSlot);
    // As many sources without an icon are remembered as there are slots.
    slots.AssignNone(Key(4));
    slots.AssignNone(Key(5));
    EXPECT_FALSE(slots.Find(Key(1)));
    // A source that later has an icon takes a slot again; one that loses it
    // gives its slot back.
    EXPECT_EQ(slots.Assign(Key(4)), 1);  // key 2 was the least recent
    slots.AssignNone(Key(3));
    EXPECT_EQ(slots.Assign(Key(6)), 2);
}

TEST(IconSlots, GrowingAddsSlotsAndKeepsThoseGiven) {
    IconSlots slots(1);
    EXPECT_EQ(slots.Assign(Key(1)), 1);
    slots.Grow(3);
    slots.Grow(2);  // never shrinks
    EXPECT_EQ(slots.Capacity(), 3);
    EXPECT_EQ(slots.Assign(Key(2)), 2);
    EXPECT_EQ(slots.Assign(Key(3)), 3);
    EXPECT_EQ(slots.Find(Key(1)), 1);
    EXPECT_EQ(IconSlots(0).Assign(Key(1)), IconSlots::kDefaultSlot);
}

}  // namespace
