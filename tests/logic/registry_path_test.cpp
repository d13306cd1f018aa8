#include "registry/registry_path.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryPath, SplitTable) {
    const struct {
        const char* path;
        bool ok;
        RootKey root;
        const char* subkey;
    } cases[] = {
        {"\\HKEY_LOCAL_MACHINE\\SOFTWARE\\", true, kLocalMachine, "SOFTWARE"},
        {"hkey_current_user\\Software\\Test", true, kCurrentUser, "Software\\Test"},
        {"HKEY_USERS", true, kUsers, ""},
        {"HKEY_CLASSES_ROOT\\a\\\\b", true, kClassesRoot, "a\\\\b"},
        {"HKLM\\SOFTWARE", false, kNoRoot, "SOFTWARE"},
        {"", false, kNoRoot, ""},
        {"\\\\\\", false, kNoRoot, ""},
        {"HKEY_DYN_DATAX\\a", false, kNoRoot, "a"},
    };
    for (const auto& c : cases) {
        RootKey root = 12345;
        std::string subkey = "stale";
        EXPECT_EQ(SplitRegistryPath(c.path, root, subkey), c.ok) << c.path;
        EXPECT_EQ(root, c.root) << c.path;
        if (c.ok) {
            EXPECT_EQ(subkey, c.subkey) << c.path;
        }
    }
}

TEST(RegistryPath, RootNamesRoundTrip) {
    for (RootKey root = kClassesRoot; root <= kDynData; ++root) {
        const std::string name = RootKeyName(root);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(ParseRootKey(name), root);
    }
    EXPECT_EQ(RootKeyName(kDynData + 1), "");
    EXPECT_EQ(RootKeyName(0), "");
}

}  // namespace
