// The registry routines and uninstall entries against Wine's real registry.

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "inventory/uninstall_entry.h"
#include "tests/wine/wine_test_support.h"

namespace {

// The Uninstall branch below HKEY_LOCAL_MACHINE; the fixture file and the tests put every test key
// directly under it.
const std::string kBranch = kUninstallBranch;
// Fixture and test keys start with this prefix, which RemoveTestKeys uses to find them again.
const std::string kPrefix = "UninstTest ";

// For example, TestKey("Listed") gives kBranch followed by "\UninstTest Listed".
std::string TestKey(const std::string& name) { return kBranch + "\\" + kPrefix + name; }

// Opens the key read-only straight through the platform API, so these checks do not depend on the
// routines under test.
bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Removes every key this suite made below the Uninstall branch.
void RemoveTestKeys() {
    // The names are collected first and deleted only after the enumeration ends, so the walk never
    // runs over a branch it is changing.
    std::vector<std::string> names;
    EnumerateSubkeys(SystemKeyStore(), kLocalMachine, kBranch,
                     [&](RootKey, const std::string&, const std::string& name) {
                         // rfind(kPrefix, 0) matches the prefix only at position 0; the
                         // 255-character name is the unprefixed key that
                         // EnumerationReachesNamesOfEveryLegalLength creates.
                         if (name.rfind(kPrefix, 0) == 0 || name.size() == 255) names.push_back(name);
                         return true;
                     });
    // SHDeleteKeyA also removes subkeys such as Listed\Nested.
    for (const std::string& name : names) SHDeleteKeyA(HKEY_LOCAL_MACHINE, (kBranch + "\\" + name).c_str());
}

class RealRegistry : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Clears keys left by an earlier run, so the suite starts from the file's contents alone;
        // a failed import stops the suite.
        RemoveTestKeys();
        ASSERT_TRUE(ImportRegistryFile(FixturePath("uninstall_entries.reg")));
    }
    static void TearDownTestSuite() { RemoveTestKeys(); }
};

TEST_F(RealRegistry, EntryHoldsOnlyStringValuesInByteOrder) {
    const UninstallEntry entry = ReadUninstallEntry(SystemKeyStore(), TestKey("Listed"));
    EXPECT_EQ(entry.keyPath, TestKey("Listed"));
    std::vector<std::string> names;
    for (const auto& value : entry.values) names.push_back(value.first);
    // Only the string values are expected, so the fixture's binary and DWORD values must be left
    // out. Names sort by byte: the unnamed default value comes first, and every upper-case name
    // comes before "aLower".
    EXPECT_EQ(names, (std::vector<std::string>{"", "DisplayIcon", "DisplayName", "InstallLocation",
                                               "UninstallString", "aLower", "zLast"}));
    EXPECT_EQ(entry.values.at(""), "default text");
    // The environment variable is kept as written, not expanded.
    EXPECT_EQ(entry.values.at("InstallLocation"), "%ProgramFiles%\\Listed");
    EXPECT_EQ(entry.values.at("UninstallString"),
              "\"C:\\Program Files\\Listed App\\unins000.exe\" /SILENT");
    EXPECT_TRUE(IsListable(entry));
    EXPECT_EQ(ResolveIconSource(entry), "c:\\program files\\listed app\\app.exe");

    // A missing key reads as an entry without values rather than failing.
    EXPECT_TRUE(ReadUninstallEntry(SystemKeyStore(), TestKey("Absent")).values.empty());
}

TEST_F(RealRegistry, ListingRuleAndIconSources) {
    const struct {
        const char* name;
        bool listed;
        const char* iconSource;
    } cases[] = {
        {"Listed", true, "c:\\program files\\listed app\\app.exe"},
        {"NoCommand", false, ""},
        {"LowerCase", false, "msiexec.exe"},
        {"NumericName", false, "c:\\tools\\un.exe"},
        {"ExpandIcon", true, "%systemroot%\\notepad.exe"},
    };
    for (const auto& c : cases) {
        const UninstallEntry entry = ReadUninstallEntry(SystemKeyStore(), TestKey(c.name));
        // Checks that the key was imported, so a false IsListable cannot simply mean the key is
        // absent; an empty iconSource means no icon source.
        EXPECT_FALSE(entry.values.empty()) << c.name;
        EXPECT_EQ(IsListable(entry), c.listed) << c.name;
        EXPECT_EQ(ResolveIconSource(entry), c.iconSource) << c.name;
    }
}

TEST_F(RealRegistry, WalkerFiltersTypesAndExcludesKeys) {
    const std::string key = TestKey("Listed");
    std::vector<std::string> seen;
    const ValueVisitor collect = [&](RootKey, const std::string& path, const char* name,
                                     std::uint32_t, std::uint32_t type, const std::uint8_t*,
                                     std::uint32_t) {
        // Records "key below the branch:value name:type", for example "UninstTest
        // Listed:EstimatedSize:4"; the substr drops the branch and its backslash.
        seen.push_back(path.substr(kBranch.size() + 1) + ":" + name + ":" + std::to_string(type));
        return true;
    };
    WalkOptions options;
    options.acceptedTypes = {kRegDword, kRegBinary};
    options.recurse = true;
    // The path is given with a leading and a trailing backslash, which the walker has to accept.
    EXPECT_TRUE(WalkKeyValues(SystemKeyStore(), kLocalMachine, "\\" + key + "\\", options, collect,
                              nullptr));
    // Sorted because the test does not depend on the order in which values are walked.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"UninstTest Listed:Blob:3",
                                              "UninstTest Listed:EstimatedSize:4"}));

    seen.clear();
    options.acceptedTypes = {};
    // The exclusion is upper case and the subkey is "Nested", so the match is expected to ignore
    // case. The subkey still reaches the subkey visitor, but its values are not walked.
    options.exclusions = {"NESTED"};
    std::vector<std::string> subkeys;
    EXPECT_TRUE(WalkKeyValues(SystemKeyStore(), kLocalMachine, key, options, collect,
                              [&](RootKey, const std::string& path, const std::string&) {
                                  subkeys.push_back(path);
                                  return true;
                              }));
    EXPECT_EQ(seen.size(), 10u);  // every value of the key, none of the excluded subkey
    EXPECT_EQ(subkeys, (std::vector<std::string>{key + "\\Nested"}));
}

TEST_F(RealRegistry, EnumerationReachesNamesOfEveryLegalLength) {
    // 255 characters is the longest key name the registry allows.
    const std::string longest(255, 'W');
    UniqueRegKey branch;
    {
        HKEY opened = nullptr;
        ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kBranch.c_str(), &opened), ERROR_SUCCESS);
        branch.reset(opened);
    }
    // Created relative to the branch: Wine refuses full paths this long.
    for (const std::string& name : {kPrefix + "A", longest, kPrefix + "Z"}) {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyA(branch.get(), name.c_str(), &created), ERROR_SUCCESS);
        RegCloseKey(created);
    }
    std::vector<std::string> names;
    EnumerateSubkeys(SystemKeyStore(), kLocalMachine, kBranch,
                     [&](RootKey, const std::string&, const std::string& name) {
                         names.push_back(name);
                         return true;
                     });
    // Each of the three names must be found; TearDownTestSuite removes the long one by its length.
    for (const std::string& name : {kPrefix + "A", longest, kPrefix + "Z"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name.size();
}

TEST_F(RealRegistry, DeleteRemovesKeyWithSubkeysAndRefusesRoots) {
    const std::string key = TestKey("Listed");
    ASSERT_TRUE(KeyExists(key + "\\Nested"));
    for (const std::string& refused :
         {std::string("HKLM\\") + key, std::string("HKEY_LOCAL_MACHINE"),
          std::string("\\HKEY_LOCAL_MACHINE\\\\")}) {
        EXPECT_FALSE(DeleteRegistryKey(refused)) << refused;
    }
    EXPECT_TRUE(KeyExists(key + "\\Nested"));
    // The refused calls must have deleted nothing, not even keys elsewhere below the root.
    EXPECT_TRUE(KeyExists("SOFTWARE\\Microsoft"));

    // A trailing backslash is accepted; the key goes together with its Nested subkey while its
    // parent branch stays.
    EXPECT_TRUE(DeleteRegistryKey("HKEY_LOCAL_MACHINE\\" + key + "\\"));
    EXPECT_FALSE(KeyExists(key));
    EXPECT_TRUE(KeyExists(kBranch));
    // Deleting a key that is already gone reports failure.
    EXPECT_FALSE(DeleteRegistryKey("HKEY_LOCAL_MACHINE\\" + key));
    // Restores Listed for tests that run after this one, since test order is not fixed.
    ASSERT_TRUE(ImportRegistryFile(FixturePath("uninstall_entries.reg")));
}

}  // namespace
