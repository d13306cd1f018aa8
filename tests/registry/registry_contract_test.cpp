// What the registry logic promises, held against every registry fixture: the
// in-memory store natively and under Wine, and Wine's real registry.

#include <gtest/gtest.h>

#include <map>

#include "registry/key_reading.h"
#include "registry/key_tree_deletion.h"
#include "tests/registry/registry_fixture.h"
#include "tests/registry/store_decorators.h"

namespace {

// Every test works under one per-user test key in the default view, which is recreated before each
// test and removed after it.
constexpr RootKey kRoot = kCurrentUser;
constexpr RegistryView kView = RegistryView::kDefault;
const KeyName kTestRoot = u"Software\\UninstallerContractTests";

// Prefixes a relative path with the test root.
KeyName Below(const KeyName& path) { return kTestRoot + u"\\" + path; }

class RegistryContract : public testing::TestWithParam<RegistryFixtureKind> {
protected:
    void SetUp() override {
        fixture = GetParam().make();
        if (GetParam().needsWow64 && !fixture->Wow64()) GTEST_SKIP() << "needs a 64-bit system";
        // Removing first drops anything a failed earlier run left behind.
        fixture->Remove(kRoot, kView, kTestRoot);
        fixture->AddKey(kRoot, kView, kTestRoot);
    }
    void TearDown() override { fixture->Remove(kRoot, kView, kTestRoot); }

    bool Exists(const KeyName& path) { return fixture->Exists(kRoot, kView, Below(path)); }

    // Opens the test root and deletes the named subkey tree relative to it. The name is taken as a
    // single subkey name, not a path.
    RegistryStatus Delete(KeyStore& store, const KeyName& name) {
        const OpenedKey root(store, kRoot, kTestRoot, kView);
        return DeleteKeyTree(store, root.Get(), name, kView);
    }

    std::unique_ptr<RegistryFixture> fixture;
};

TEST_P(RegistryContract, SubkeysAreListedByTheirExactNamesInTheRegistrysOrder) {
    const KeyName longest(255, u'L');
    // The length is given so the zero stays inside the name.
    const KeyName zeroInside(u"Evil\0Name", 9);
    for (const KeyName& name : {KeyName(u"b"), longest, KeyName(u"App?"), KeyName(u"App\u4e2d"),
                                KeyName(u"A"), KeyName(u"Evil")})
        fixture->AddKey(kRoot, kView, Below(u"List\\" + name));
    // This key is added raw because a path could not carry the zero.
    fixture->AddRawSubkey(kRoot, kView, Below(u"List"), zeroInside);

    std::vector<KeyName> names;
    const OpenedKey list(fixture->Store(), kRoot, Below(u"List"), kView);
    ASSERT_TRUE(list);
    // Returning true keeps the listing going.
    EnumerateSubkeys(fixture->Store(), list.Get(), [&](const KeyName& name) {
        names.push_back(name);
        return true;
    });
    // Sorted by upper-case characters, a name holding a zero by its whole length.
    const std::vector<KeyName> expected = {u"A",    u"App?",    u"App\u4e2d", u"b",
                                           u"Evil", zeroInside, longest};
    EXPECT_EQ(names, expected);
    // The name with a zero is listed exactly, yet it cannot address a key; the longest legal name
    // can.
    EXPECT_FALSE(IsAddressableKeyName(zeroInside));
    EXPECT_TRUE(IsAddressableKeyName(longest));
}

// A value that outgrows the buffer the key's measure gave is read again at the
// size the registry reports, not taken for the end of the values; so is a name
// longer than the first buffer (up to 510 bytes for 255 double-byte
// characters, and longer).
TEST_P(RegistryContract, ValuesAreReadWholeHoweverLargeTheyGrew) {
    // A 1000-byte name and a 100000-byte text, both well beyond any first buffer.
    const std::string longName(1000, 'N');
    const std::string bigText(100000, 'x');
    fixture->AddString(kRoot, kView, Below(u"App"), "Small", "s");
    fixture->AddString(kRoot, kView, Below(u"App"), "Big", bigText);
    fixture->AddString(kRoot, kView, Below(u"App"), longName, "long name");
    fixture->AddString(kRoot, kView, Below(u"App"), "Tail", "t");
    // The decorator makes the key's measure report sizes smaller than the values hold, so the
    // reader must re-read at the size the registry reports.
    UnderReportingStore store(fixture->Store());

    std::map<std::string, std::size_t> sizes;
    const OpenedKey root(store, kRoot, kTestRoot, kView);
    ReadKeyValues(store, root.Get(), u"App", kView,
                  [&](std::string_view name, std::uint32_t, std::string_view data, std::uint32_t) {
                      sizes[std::string(name)] = data.size();
                  });
    // Sizes include the terminating zero: s gives 2, "long name" gives 10 and Big gives 100001.
    // Tail shows the read went on after Big.
    EXPECT_EQ(sizes, (std::map<std::string, std::size_t>{
                         {"Big", bigText.size() + 1}, {"Small", 2}, {"Tail", 2}, {longName, 10}}));
}

// A value larger than a reader takes comes with its name and size only: a
// hostile registration cannot make a reader allocate what it holds.
TEST_P(RegistryContract, AValueLargerThanTheReaderTakesComesWithItsSizeOnly) {
    const std::string big(5000, 'b');
    fixture->AddString(kRoot, kView, Below(u"App"), "Big", big);
    fixture->AddString(kRoot, kView, Below(u"App"), "Small", "s");
    std::map<std::string, std::pair<std::size_t, std::uint32_t>> seen;
    const OpenedKey root(fixture->Store(), kRoot, kTestRoot, kView);
    ReadKeyValues(
        fixture->Store(), root.Get(), u"App", kView,
        [&](std::string_view name, std::uint32_t, std::string_view data, std::uint32_t stored) {
            seen[std::string(name)] = {data.size(), stored};
        },
        1000);
    EXPECT_EQ(seen, (std::map<std::string, std::pair<std::size_t, std::uint32_t>>{
                        {"Big", {0, big.size() + 1}}, {"Small", {2, 2}}}));
}

TEST_P(RegistryContract, DeletingATreeTakesExactlyThatKeyAndEverythingBelow) {
    fixture->AddString(kRoot, kView, Below(u"App"), "DisplayName", "App");
    fixture->AddString(kRoot, kView, Below(u"App\\Sub\\Deeper"), "v", "1");
    fixture->AddKey(kRoot, kView, Below(u"App\\Other"));
    // These siblings share App's prefix and must survive, so the deletion matches the exact name
    // and not a prefix.
    for (const KeyName& sibling : {KeyName(u"Ap"), KeyName(u"App 2"), KeyName(u"AppX")})
        fixture->AddString(kRoot, kView, Below(sibling), "v", "keep");
    CountingStore store(fixture->Store());

    EXPECT_EQ(Delete(store, u"App"), kRegistryOk);
    EXPECT_FALSE(Exists(u"App"));
    EXPECT_EQ(fixture->SubkeyNames(kRoot, kView, kTestRoot),
              (std::vector<KeyName>{u"Ap", u"App 2", u"AppX"}));
    // Four keys are deleted: App, Sub, Deeper and Other.
    EXPECT_EQ(store.deletions, 4);
    // A second deletion finds nothing and reports not found.
    EXPECT_EQ(Delete(store, u"App"), kRegistryNotFound);
    EXPECT_EQ(store.openKeys, 0);
}

// Another program deletes a subkey between its being listed and its being
// opened: the look starts once more and the whole tree still goes.
TEST_P(RegistryContract, ASubkeyGoneDuringTheLookIsLookedAtAgain) {
    fixture->AddString(kRoot, kView, Below(u"App"), "DisplayName", "App");
    fixture->AddKey(kRoot, kView, Below(u"App\\Gone"));
    fixture->AddKey(kRoot, kView, Below(u"App\\Stays"));
    bool removed = false;
    InterceptingStore store(fixture->Store(), [&](const KeyName& name) {
        // Gone is removed only once, on the first attempt to open it, so the listed name then
        // fails to open.
        if (name != u"Gone" || removed) return;
        removed = true;
        fixture->Remove(kRoot, kView, Below(u"App\\Gone"));
    });
    // Even so, the call succeeds and the whole tree is gone.
    EXPECT_EQ(Delete(store, u"App"), kRegistryOk);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(Exists(u"App"));
}

TEST_P(RegistryContract, ATreeWithANameThatCannotBeAddressedIsLeftWhole) {
    const KeyName zeroFirst(u"\0Lead", 5);
    const KeyName zeroInside(u"Sub\0Tail", 8);
    fixture->AddString(kRoot, kView, Below(u"App"), "DisplayName", "App");
    fixture->AddKey(kRoot, kView, Below(u"App\\Sub"));
    fixture->AddKey(kRoot, kView, Below(u"App\\Zed"));
    fixture->AddRawSubkey(kRoot, kView, Below(u"App"), zeroInside);
    fixture->AddRawSubkey(kRoot, kView, kTestRoot, zeroFirst);
    CountingStore store(fixture->Store());

    // One zero-holding subkey below App makes the whole deletion refused, with no key removed.
    EXPECT_EQ(Delete(store, u"App"), kRegistryInvalidName);
    EXPECT_EQ(store.deletions, 0);
    EXPECT_EQ(fixture->SubkeyNames(kRoot, kView, Below(u"App")),
              (std::vector<KeyName>{u"Sub", zeroInside, u"Zed"}));
    // Names that would address the parent or a path are refused outright.
    for (const KeyName& name : {KeyName(), KeyName(u"App\\Sub"), zeroFirst, KeyName(256, u'L')})
        EXPECT_EQ(Delete(store, name), kRegistryInvalidName);
    EXPECT_EQ(store.deletions, 0);
    EXPECT_TRUE(Exists(u"App\\Sub"));
    // No key is left open after any of the refused calls.
    EXPECT_EQ(store.openKeys, 0);
}

// Deeper than Windows allows (512), as deep as Wine lets a program make it.
TEST_P(RegistryContract, DeletingADeepTreeNeedsNoDeepStack) {
    // 1000 nested Level keys; the deletion must reach the bottom key without running out of stack.
    fixture->AddChain(kRoot, kView, Below(u"Deep"), u"Level", 1000);
    KeyName bottom = u"Deep";
    for (int level = 0; level < 1000; ++level) bottom += u"\\Level";
    ASSERT_TRUE(Exists(bottom));
    EXPECT_EQ(Delete(fixture->Store(), u"Deep"), kRegistryOk);
    EXPECT_FALSE(Exists(u"Deep"));
}

TEST_P(RegistryContract, ALinkBelowTheKeyIsDeletedButNotFollowed) {
    fixture->AddString(kRoot, kView, Below(u"Victim\\Inner"), "v", "keep");
    fixture->AddKey(kRoot, kView, Below(u"App"));
    // Shortcut links to Victim. Deleting App removes the link itself but leaves Victim and Inner
    // in place.
    fixture->AddLink(kRoot, kView, Below(u"App\\Shortcut"), Below(u"Victim"));
    EXPECT_EQ(Delete(fixture->Store(), u"App"), kRegistryOk);
    EXPECT_FALSE(Exists(u"App"));
    EXPECT_TRUE(Exists(u"Victim\\Inner"));
}

TEST_P(RegistryContract, AKeyThatCannotBeDeletedLeavesTheTreeWhole) {
    fixture->AddKey(kRoot, kView, Below(u"App\\A"));
    fixture->AddKey(kRoot, kView, Below(u"App\\B"));
    // Protect makes B impossible to delete.
    fixture->Protect(kRoot, kView, Below(u"App\\B"));
    CountingStore store(fixture->Store());
    // Nothing at all was deleted, so the sibling A is still there.
    EXPECT_NE(Delete(store, u"App"), kRegistryOk);
    EXPECT_EQ(store.deletions, 0);
    EXPECT_TRUE(Exists(u"App\\A"));
}

INSTANTIATE_TEST_SUITE_P(, RegistryContract, testing::ValuesIn(RegistryFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });
// The WOW64 fixtures run under a Wow64 prefix, while the native ones above keep their plain names.
INSTANTIATE_TEST_SUITE_P(Wow64, RegistryContract, testing::ValuesIn(Wow64RegistryFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });
// The WOW64 fixture list can be empty, so this suite is allowed to have no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegistryContract);

}  // namespace
