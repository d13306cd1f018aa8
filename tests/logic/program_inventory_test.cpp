/*
 * Checks that ProgramInventory refuses an entry without a DisplayName, hands out ids in adding
 * order, and forgets removed and cleared entries.
 */
#include "inventory/program_inventory.h"

#include <gtest/gtest.h>

namespace {

UninstallEntry Listed(const std::string& name) {
    UninstallEntry entry;
    entry.values.Set("DisplayName", name);
    entry.values.Set("UninstallString", "un.exe");
    return entry;
}

// Only listed registrations are kept; ids follow the order of reading and
// never move when an entry goes.
TEST(ProgramInventory, KeepsListedEntriesUnderIdsThatNeverMove) {
    ProgramInventory inventory;
    const auto a = inventory.Add(Listed("A"));
    UninstallEntry nameless;
    nameless.values.Set("UninstallString", "un.exe");
    // With no DisplayName value at all, Add returns an empty optional and uses no id.
    EXPECT_FALSE(inventory.Add(std::move(nameless)));
    const auto b = inventory.Add(Listed("B"));
    const auto c = inventory.Add(Listed("C"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(inventory.Count(), 3u);

    inventory.Remove(*b);
    // Removing the same id twice is harmless, so Count stays 2.
    inventory.Remove(*b);
    EXPECT_EQ(inventory.Count(), 2u);
    EXPECT_EQ(inventory.Find(*b), nullptr);
    EXPECT_EQ(ValueOf(*inventory.Find(*a), "DisplayName"), "A");
    EXPECT_EQ(ValueOf(*inventory.Find(*c), "DisplayName"), "C");
    // An id past the last one issued finds nothing.
    EXPECT_EQ(inventory.Find(*c + 1), nullptr);

    inventory.Clear();
    EXPECT_EQ(inventory.Count(), 0u);
    EXPECT_EQ(inventory.Find(*a), nullptr);
    // After Clear, numbering starts again at 0.
    EXPECT_EQ(inventory.Add(Listed("D")), 0u);
}

}  // namespace
