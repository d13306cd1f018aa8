/*
 * Tests registry path handling and the walkers against a MemoryKeyStore rather than the real
 * registry. SplitRegistryPath and root names come first, then WalkKeyValues over values and
 * subkeys, then EnumerateSubkeys and DeleteRegistryKey. After every walk store.openKeys must be
 * back to 0, so each key opened along the way was closed, including on early stops.
 */
#include "actions/registry.h"

#include <gtest/gtest.h>

#include "tests/logic/memory_key_store.h"

namespace {

// Leading and trailing backslashes are stripped and root names match case-insensitively. Only full
// names count, so HKLM and HKEY_DYN_DATAX fail. A root alone gives an empty subkey, and doubled
// backslashes inside the subkey are kept as written.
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
        // Stale starting values show that root is set on failure too (to kNoRoot); subkey is
        // checked only on success.
        RootKey root = 12345;
        std::string subkey = "stale";
        EXPECT_EQ(SplitRegistryPath(c.path, root, subkey), c.ok) << c.path;
        EXPECT_EQ(root, c.root) << c.path;
        if (c.ok) {
            EXPECT_EQ(subkey, c.subkey) << c.path;
        }
    }
}

// ParseRootKey inverts RootKeyName for every root from kClassesRoot to kDynData; values outside
// that range have no name.
TEST(RegistryPath, RootNamesRoundTrip) {
    for (RootKey root = kClassesRoot; root <= kDynData; ++root) {
        const std::string name = RootKeyName(root);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(ParseRootKey(name), root);
    }
    EXPECT_EQ(RootKeyName(kDynData + 1), "");
    EXPECT_EQ(RootKeyName(0), "");
}

class RegistryWalk : public testing::Test {
protected:
    // Software\App holds a string, a DWORD and an expandable string. Below it lie Sub and
    // Sub\Deep, then TEMP and Temporary, which test how an exclusion is matched.
    void SetUp() override {
        store.AddString(kLocalMachine, "Software\\App", "Name", "App");
        // Four bytes of 0x01 make a well-formed DWORD value.
        store.AddValue(kLocalMachine, "Software\\App", "Count", kRegDword, std::string(4, '\1'));
        store.AddValue(kLocalMachine, "Software\\App", "Path", kRegExpandSz,
                       std::string("%SystemRoot%", 13));
        store.AddString(kLocalMachine, "Software\\App\\Sub", "Inner", "1");
        store.AddString(kLocalMachine, "Software\\App\\Sub\\Deep", "Deeper", "2");
        store.AddString(kLocalMachine, "Software\\App\\TEMP", "Hidden", "3");
        store.AddString(kLocalMachine, "Software\\App\\Temporary", "Hidden", "4");
    }

    // "key:value" for every value seen, in visiting order.
    std::vector<std::string> Walk(const WalkOptions& options, bool* result = nullptr) {
        std::vector<std::string> seen;
        // The start path has a leading and a trailing backslash, yet visitors receive
        // "Software\App" without them.
        const bool done = WalkKeyValues(
            store, kLocalMachine, "\\Software\\App\\", options,
            [&](RootKey, const std::string& key, const char* name, std::uint32_t, std::uint32_t,
                const std::uint8_t*, std::uint32_t) {
                seen.push_back(key + ":" + name);
                return true;
            },
            nullptr);
        if (result) *result = done;
        // Every key the walk opened must be closed again.
        EXPECT_EQ(store.openKeys, 0);
        return seen;
    }

    MemoryKeyStore store;
};

// By default only the start key's own values are visited, of every type. acceptedTypes filters by
// type. The exclusion "Temp" skips TEMP regardless of case but not Temporary, so it matches a
// whole key name. Excluding "app" skips the start key itself and still reports the walk as
// finished.
TEST_F(RegistryWalk, TypeFilterAndRecursionAndExclusions) {
    using Seen = std::vector<std::string>;
    WalkOptions options;
    EXPECT_EQ(Walk(options),
              (Seen{"Software\\App:Name", "Software\\App:Count", "Software\\App:Path"}));

    options.acceptedTypes = {kRegSz, kRegExpandSz};
    EXPECT_EQ(Walk(options), (Seen{"Software\\App:Name", "Software\\App:Path"}));

    options.recurse = true;
    options.exclusions = {"Temp"};
    EXPECT_EQ(Walk(options), (Seen{"Software\\App:Name", "Software\\App:Path",
                                   "Software\\App\\Sub:Inner", "Software\\App\\Sub\\Deep:Deeper"}));

    options.exclusions = {"app"};  // the key itself: skipped, and that counts as done
    bool done = false;
    EXPECT_TRUE(Walk(options, &done).empty());
    EXPECT_TRUE(done);
}

TEST_F(RegistryWalk, VisitorsStopTheWalkAndEveryKeyIsClosed) {
    WalkOptions options;
    options.recurse = true;
    int values = 0;
    // A false return on Sub's first value stops the whole walk: three values from App plus one
    // from Sub make 4, and WalkKeyValues returns false.
    EXPECT_FALSE(WalkKeyValues(
        store, kLocalMachine, "Software\\App", options,
        [&](RootKey, const std::string& key, const char*, std::uint32_t, std::uint32_t,
            const std::uint8_t*, std::uint32_t) {
            ++values;
            return key != "Software\\App\\Sub";
        },
        nullptr));
    EXPECT_EQ(values, 4);
    EXPECT_EQ(store.openKeys, 0);

    std::vector<std::string> subkeys;
    // With no value visitor, each subkey is reported with its full path and its own name.
    // Returning false at Deep ends the walk before TEMP and Temporary are reached.
    EXPECT_FALSE(WalkKeyValues(store, kLocalMachine, "Software\\App", options, nullptr,
                               [&](RootKey, const std::string& path, const std::string& name) {
                                   subkeys.push_back(path + "|" + name);
                                   return name != "Deep";
                               }));
    EXPECT_EQ(subkeys, (std::vector<std::string>{"Software\\App\\Sub|Sub",
                                                 "Software\\App\\Sub\\Deep|Deep"}));
    EXPECT_EQ(store.openKeys, 0);
    // A missing start key gives a walk with nothing to visit, which returns true rather than a
    // stop.
    EXPECT_TRUE(WalkKeyValues(store, kLocalMachine, "Software\\Missing", options, nullptr, nullptr));
}

// Surrounding spaces and backslashes are trimmed from the path before use, and a 255-character
// name, the longest here, is listed like any other. Returning false stops after the first name,
// with all keys closed.
TEST(EnumerateSubkeys, ListsEveryLegalNameAndStopsOnRequest) {
    MemoryKeyStore store;
    const std::string longest(255, 'L');
    for (const std::string& name : {std::string("First"), longest, std::string("Last")})
        store.AddKey(kLocalMachine, "Branch\\" + name);

    std::vector<std::string> names;
    EnumerateSubkeys(store, kLocalMachine, " \\Branch\\ ",
                     [&](RootKey root, const std::string& path, const std::string& name) {
                         EXPECT_EQ(root, kLocalMachine);
                         EXPECT_EQ(path, "Branch");
                         names.push_back(name);
                         return true;
                     });
    EXPECT_EQ(names, (std::vector<std::string>{"First", longest, "Last"}));

    names.clear();
    EnumerateSubkeys(store, kLocalMachine, "Branch", [&](RootKey, const std::string&,
                                                         const std::string& name) {
        names.push_back(name);
        return false;
    });
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(store.openKeys, 0);
}

// DeleteRegistryKey refuses abbreviated roots, a root alone with or without backslashes, an empty
// path and a path without a root. deleteCalls stays 0, showing the store was never asked. A valid
// path removes App with Sub below it, leaves the parent and sibling, and fails a second time
// because the key no longer exists.
TEST(DeleteRegistryKey, DeletesOnlyNamedSubkeys) {
    MemoryKeyStore store;
    store.AddString(kLocalMachine, "SOFTWARE\\Vendor\\App\\Sub", "v", "1");
    store.AddString(kLocalMachine, "SOFTWARE\\Keep", "v", "1");

    for (const char* refused : {"HKLM\\SOFTWARE\\Vendor", "HKEY_LOCAL_MACHINE", "\\HKEY_LOCAL_MACHINE\\\\",
                                "", "SOFTWARE\\Vendor"})
        EXPECT_FALSE(DeleteRegistryKey(store, refused)) << refused;
    EXPECT_EQ(store.deleteCalls, 0);

    EXPECT_TRUE(DeleteRegistryKey(store, "\\hkey_local_machine\\SOFTWARE\\Vendor\\App\\"));
    EXPECT_FALSE(store.Exists(kLocalMachine, "SOFTWARE\\Vendor\\App"));
    EXPECT_TRUE(store.Exists(kLocalMachine, "SOFTWARE\\Vendor"));
    EXPECT_TRUE(store.Exists(kLocalMachine, "SOFTWARE\\Keep"));
    EXPECT_FALSE(DeleteRegistryKey(store, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App"));
}

}  // namespace
