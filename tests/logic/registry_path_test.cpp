#include "registry/registry_path.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every predefined root has a full name of its own; no other value has one,
// which is how a root is told from an opened key.
TEST(RegistryPath, EachRootHasItsOwnFullNameAndNothingElseHasOne) {
    std::set<std::string> names;
    for (RootKey root = kClassesRoot; root <= kDynData; ++root) {
        const std::string name = RootKeyName(root);
        EXPECT_EQ(name.rfind("HKEY_", 0), 0u) << root;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kDynData - kClassesRoot + 1));
    EXPECT_EQ(RootKeyName(kLocalMachine), "HKEY_LOCAL_MACHINE");
    for (RootKey other : {kNoRoot, kClassesRoot - 1, kDynData + 1, RootKey{0x12345678}})
        EXPECT_EQ(RootKeyName(other), "") << other;
}

}  // namespace
