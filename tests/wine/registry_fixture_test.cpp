// The registry fixtures against Wine's real registry: names with NUL
// characters, deep chains, symbolic links and their removal in the 32-bit
// prefix; the two registry views in the 64-bit prefix (suites named Wow64...).

#include "tests/support/registry_fixture.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include "registry/unique_reg_key.h"

namespace rf = registry_fixture;

namespace {

// Tests the registry fixture helpers against Wine's real registry. Each test starts and ends by
// deleting the test roots in every view, then builds keys through the fixtures, mostly inside a
// ScopedKeyTree whose key is expected to be gone once its scope closes. Results are checked two
// ways: with the fixtures' own readers (ListSubkeys, ReadKey, ReadKeyInBothViews) and with a plain
// text open through OpensByText, which shows what ordinary callers would see. The Wow64 suite
// asserts a 64-bit prefix and fails elsewhere, while the 32-bit view test skips itself under
// Wow64.
const std::wstring kMachineRoot = L"SOFTWARE\\RegistryFixtureTest";
const std::wstring kUserRoot = L"Software\\RegistryFixtureTest";
// A key right below the root has no parent key to open.
const std::wstring kUserTopLevel = L"RegistryFixtureTest";
// RemoveTestRoots walks all three views, so a key left behind in either the 32-bit or the 64-bit
// view is removed before and after each test.
constexpr rf::View kEveryView[] = {rf::View::kDefault, rf::View::k32, rf::View::k64};

// Leftovers of an interrupted run would make the tests see old keys.
void RemoveTestRoots() {
    // On a 32-bit system the views are one registry, so later deletes in the loop find nothing;
    // their results are ignored.
    for (rf::View view : kEveryView) {
        rf::DeleteKeyTree(HKEY_LOCAL_MACHINE, kMachineRoot, view);
        rf::DeleteKeyTree(HKEY_CURRENT_USER, kUserRoot, view);
        rf::DeleteKeyTree(HKEY_CURRENT_USER, kUserTopLevel, view);
    }
}

// The registry enumerates in an order of its own.
template <typename Item>
std::vector<Item> Sorted(std::vector<Item> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// The path goes through c_str(), so a counted name is cut at its first NUL. Callers can add a view
// flag such as KEY_WOW64_64KEY. The function returns true only when the open succeeds, and it
// closes the key again.
bool OpensByText(HKEY parent, const std::wstring& path, REGSAM view = 0) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class RegistryFixture : public testing::Test {
protected:
    void SetUp() override { RemoveTestRoots(); }
    void TearDown() override { RemoveTestRoots(); }
};

TEST_F(RegistryFixture, CountedNamesRoundTripExactlyAndDeleteByTheirCount) {
    // The names hold an embedded NUL, a leading NUL, a trailing NUL, 255 characters, and non-ASCII
    // text. Each is built with an explicit length so the NULs stay part of the name.
    const std::wstring names[] = {
        std::wstring(L"ab\0cd", 5), std::wstring(L"\0leading", 8),   std::wstring(L"trailing\0", 9),
        std::wstring(255, L'n'),    L"Gr\u00fc\u00dfe \u4e2d\u6587",
    };
    rf::ScopedKeyTree tree(HKEY_LOCAL_MACHINE, kMachineRoot, rf::View::kDefault);
    ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
    for (const std::wstring& name : names) {
        UniqueRegKey created;
        ASSERT_EQ(rf::CreateCountedSubkey(tree.Key(), name, rf::View::kDefault, &created),
                  ERROR_SUCCESS);
        // A child under each name means the deletes below must remove a key that has something in
        // it.
        ASSERT_EQ(rf::CreateCountedSubkey(created.get(), L"child", rf::View::kDefault),
                  ERROR_SUCCESS);
    }
    std::vector<std::wstring> listed;
    ASSERT_EQ(rf::ListSubkeys(tree.Key(), &listed), ERROR_SUCCESS);
    EXPECT_EQ(Sorted(listed),
              Sorted(std::vector<std::wstring>(std::begin(names), std::end(names))));

    // The text up to the NUL names another key, which does not exist.
    EXPECT_FALSE(OpensByText(tree.Key(), L"ab"));
    EXPECT_FALSE(OpensByText(tree.Key(), L"trailing"));

    // DeleteSubtree finds each key by its full counted name, children included, so afterwards the
    // listing is empty.
    for (const std::wstring& name : names)
        EXPECT_EQ(rf::DeleteSubtree(tree.Key(), name, rf::View::kDefault), ERROR_SUCCESS);
    ASSERT_EQ(rf::ListSubkeys(tree.Key(), &listed), ERROR_SUCCESS);
    EXPECT_TRUE(listed.empty());
    // A second delete of a name already removed reports ERROR_FILE_NOT_FOUND rather than
    // succeeding.
    EXPECT_EQ(rf::DeleteSubtree(tree.Key(), names[0], rf::View::kDefault), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFixture, RefusesNamesThatAreNotOneExactComponent) {
    rf::ScopedKeyTree tree(HKEY_CURRENT_USER, kUserRoot, rf::View::kDefault);
    ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
    // Both the empty name and a name containing a backslash are refused with
    // ERROR_INVALID_PARAMETER, by create and by delete alike.
    for (const std::wstring& name : {std::wstring(), std::wstring(L"a\\b")}) {
        EXPECT_EQ(rf::CreateCountedSubkey(tree.Key(), name, rf::View::kDefault),
                  ERROR_INVALID_PARAMETER);
        EXPECT_EQ(rf::DeleteSubtree(tree.Key(), name, rf::View::kDefault), ERROR_INVALID_PARAMETER);
    }
    // The four-character tail is backslash, 'a', NUL, 'b'. A path whose component holds a NUL is
    // refused, and the empty listing below shows that no partial key "a" was created.
    EXPECT_EQ(rf::CreateKey(HKEY_CURRENT_USER, kUserRoot + std::wstring(L"\\a\0b", 4),
                            rf::View::kDefault),
              ERROR_INVALID_PARAMETER);
    std::vector<std::wstring> listed;
    ASSERT_EQ(rf::ListSubkeys(tree.Key(), &listed), ERROR_SUCCESS);
    EXPECT_TRUE(listed.empty());
}

TEST_F(RegistryFixture, DeepChainIsBuiltAndRemovedWhole) {
    constexpr int kDepth = 300;
    const struct {
        HKEY root;
        std::wstring path;
    } places[] = {{HKEY_LOCAL_MACHINE, kMachineRoot}, {HKEY_CURRENT_USER, kUserTopLevel}};
    for (const auto& place : places) {
        {
            rf::ScopedKeyTree tree(place.root, place.path, rf::View::kDefault);
            ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
            ASSERT_EQ(rf::CreateKeyChain(tree.Key(), L"level", kDepth, rf::View::kDefault),
                      ERROR_SUCCESS);
            int depth = 0;
            UniqueRegKey level;
            // Each pass opens "level" below the key reached so far and then moves it into level,
            // which keeps `above` valid for the next pass. With kDepth 300, there are 300
            // successful opens, the 301st fails, and depth ends at 300.
            for (HKEY above = tree.Key();; above = level.get(), ++depth) {
                UniqueRegKey next;
                if (rf::OpenCountedSubkey(above, L"level", KEY_READ, rf::View::kDefault, false,
                                          &next) != ERROR_SUCCESS)
                    break;
                level = std::move(next);
            }
            EXPECT_EQ(depth, kDepth);
        }
        // The closed scope must have removed the whole 300-deep chain, not just its top.
        EXPECT_FALSE(OpensByText(place.root, place.path));
    }
}

// A link to a target key with a value and a child: deleting the link by its
// path, or the tree that holds it, takes the link and leaves the target whole.
TEST_F(RegistryFixture, LinkIsFollowedByPlainOpensAndRemovedAsItself) {
    const struct {
        HKEY root;
        std::wstring base;
    } roots[] = {{HKEY_LOCAL_MACHINE, kMachineRoot}, {HKEY_CURRENT_USER, kUserRoot}};
    const std::vector<rf::Value> targetValues = {rf::StringValue(L"Owner", L"target")};
    for (const auto& root : roots) {
        SCOPED_TRACE(root.root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU");
        const std::wstring targetPath = root.base + L"\\Target";
        const std::wstring holderPath = root.base + L"\\Holder";
        const std::wstring linkPath = holderPath + L"\\Link";
        rf::ScopedKeyTree target(root.root, targetPath, rf::View::kDefault, targetValues);
        ASSERT_EQ(target.Status(), ERROR_SUCCESS);
        ASSERT_EQ(rf::CreateKey(target.Key(), L"Child", rf::View::kDefault), ERROR_SUCCESS);
        std::wstring native;
        // The link stores the target's native name, so it is read from the open target key rather
        // than built from targetPath.
        ASSERT_EQ(rf::NativeKeyName(target.Key(), &native), ERROR_SUCCESS);
        const auto expectTargetWhole = [&] {
            const rf::KeySnapshot kept = rf::ReadKey(root.root, targetPath, rf::View::kDefault);
            EXPECT_EQ(kept.status, ERROR_SUCCESS);
            EXPECT_EQ(kept.values, targetValues);
            EXPECT_EQ(kept.subkeys, (std::vector<std::wstring>{L"Child"}));
        };
        {
            rf::ScopedKeyTree holder(root.root, holderPath, rf::View::kDefault);
            ASSERT_EQ(holder.Status(), ERROR_SUCCESS);
            ASSERT_EQ(rf::CreateLinkKey(holder.Key(), L"Link", native, rf::View::kDefault),
                      ERROR_SUCCESS);
            // Creating the same link a second time reports ERROR_ALREADY_EXISTS instead of
            // replacing it.
            EXPECT_EQ(rf::CreateLinkKey(holder.Key(), L"Link", native, rf::View::kDefault),
                      ERROR_ALREADY_EXISTS);
            std::wstring linkTarget;
            ASSERT_EQ(rf::ReadLinkTarget(holder.Key(), L"Link", rf::View::kDefault, &linkTarget),
                      ERROR_SUCCESS);
            EXPECT_EQ(linkTarget, native);
            // Reading a link target from an ordinary key reports ERROR_BAD_FORMAT.
            EXPECT_EQ(rf::ReadLinkTarget(target.Key(), L"Child", rf::View::kDefault, &linkTarget),
                      ERROR_BAD_FORMAT);

            // A plain open reaches the target; REG_OPTION_OPEN_LINK the link.
            const rf::KeySnapshot through = rf::ReadKey(root.root, linkPath, rf::View::kDefault);
            EXPECT_EQ(through.values, targetValues);
            EXPECT_EQ(through.subkeys, (std::vector<std::wstring>{L"Child"}));
            // Opened with REG_OPTION_OPEN_LINK, the key is the link itself, which has no Owner
            // value.
            HKEY raw = nullptr;
            ASSERT_EQ(RegOpenKeyExW(holder.Key(), L"Link", REG_OPTION_OPEN_LINK, KEY_READ, &raw),
                      ERROR_SUCCESS);
            UniqueRegKey link(raw);
            EXPECT_EQ(RegQueryValueExW(link.get(), L"Owner", nullptr, nullptr, nullptr, nullptr),
                      ERROR_FILE_NOT_FOUND);
            // The link handle is closed before the link is deleted by path below.
            link.reset();

            // DeleteKeyTree on the link's own path removes only the link. The target keeps its
            // value and child.
            EXPECT_EQ(rf::DeleteKeyTree(root.root, linkPath, rf::View::kDefault), ERROR_SUCCESS);
            EXPECT_EQ(rf::ReadLinkTarget(holder.Key(), L"Link", rf::View::kDefault, &linkTarget),
                      ERROR_FILE_NOT_FOUND);
            expectTargetWhole();
            // The link is made again so that the holder's scope end must also take it out as a
            // link, which the checks after the block confirm.
            ASSERT_EQ(rf::CreateLinkKey(holder.Key(), L"Link", native, rf::View::kDefault),
                      ERROR_SUCCESS);
        }
        EXPECT_FALSE(OpensByText(root.root, holderPath));
        expectTargetWhole();

        // The hazard the fixture stands for: a recursive delete of the link's
        // parent goes through the link and empties the target.
        rf::ScopedKeyTree holder(root.root, holderPath, rf::View::kDefault);
        ASSERT_EQ(rf::CreateLinkKey(holder.Key(), L"Link", native, rf::View::kDefault),
                  ERROR_SUCCESS);
        // The holder created here lives until the end of this pass. SHDeleteKeyW deletes through
        // the link, so the target's Child is expected to be gone.
        SHDeleteKeyW(root.root, holderPath.c_str());
        EXPECT_FALSE(OpensByText(root.root, targetPath + L"\\Child"));
    }
}

TEST_F(RegistryFixture, OnA32BitSystemBothViewsAreOneRegistry) {
    // Under Wow64 the two views differ, so this case only runs on a 32-bit system.
    if (rf::RunsUnderWow64()) GTEST_SKIP() << "a 64-bit system has two views";
    const std::vector<rf::Value> values = {rf::StringValue(L"DisplayName", L"Fixture"),
                                           rf::DwordValue(L"Count", 7)};
    rf::ScopedKeyTree tree(HKEY_LOCAL_MACHINE, kMachineRoot + L"\\Written64", rf::View::k64,
                           values);
    ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
    // The key was written through the 64-bit view, yet both views read back the same values.
    const rf::KeyInBothViews read = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, tree.Path());
    EXPECT_EQ(read.view32.status, ERROR_SUCCESS);
    EXPECT_EQ(Sorted(read.view32.values), Sorted(values));
    EXPECT_EQ(Sorted(read.view64.values), Sorted(values));
}

// In the 64-bit prefix.
class Wow64RegistryViews : public RegistryFixture {
protected:
    void SetUp() override {
        // The assert comes first, so on a 32-bit prefix the suite fails rather than skipping, and
        // the roots are cleared only after the check passes.
        ASSERT_TRUE(rf::RunsUnderWow64()) << "these tests need a 64-bit prefix";
        RegistryFixture::SetUp();
    }
};

TEST_F(Wow64RegistryViews, MachineKeysStayInTheViewTheyWereWrittenTo) {
    const struct {
        rf::View written;
        const wchar_t* name;
    } cases[] = {{rf::View::k32, L"Written32"}, {rf::View::k64, L"Written64"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rf::ViewName(c.written));
        const std::wstring path = kMachineRoot + L"\\" + c.name;
        const std::vector<rf::Value> values = {rf::StringValue(L"View", c.name)};
        rf::ScopedKeyTree tree(HKEY_LOCAL_MACHINE, path, c.written, values);
        ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
        // A name with a NUL goes where its parent is.
        ASSERT_EQ(rf::CreateCountedSubkey(tree.Key(), std::wstring(L"a\0b", 3), c.written),
                  ERROR_SUCCESS);

        const rf::KeyInBothViews read = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, path);
        // own is the snapshot from the view that was written to, and other is the snapshot from
        // the opposite view.
        const rf::KeySnapshot& own = c.written == rf::View::k32 ? read.view32 : read.view64;
        const rf::KeySnapshot& other = c.written == rf::View::k32 ? read.view64 : read.view32;
        ASSERT_EQ(own.status, ERROR_SUCCESS);
        EXPECT_EQ(own.values, values);
        EXPECT_EQ(own.subkeys, (std::vector<std::wstring>{std::wstring(L"a\0b", 3)}));
        // The opposite view must not see the key at all.
        EXPECT_EQ(other.status, ERROR_FILE_NOT_FOUND);
        // A 32-bit program's own view is the 32-bit one.
        EXPECT_EQ(rf::ReadKey(HKEY_LOCAL_MACHINE, path, rf::View::kDefault).status,
                  c.written == rf::View::k32 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);

        // Remove must clear the key from both views, including the NUL-named child.
        EXPECT_EQ(tree.Remove(), ERROR_SUCCESS);
        const rf::KeyInBothViews gone = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, path);
        EXPECT_EQ(gone.view32.status, ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(gone.view64.status, ERROR_FILE_NOT_FOUND);
    }
}

TEST_F(Wow64RegistryViews, SameNameInBothViewsIsTwoKeysRemovedOneByOne) {
    const std::wstring path = kMachineRoot + L"\\Both";
    // The same path is created in each view with a different value, giving two separate keys.
    ASSERT_EQ(
        rf::CreateKey(HKEY_LOCAL_MACHINE, path, rf::View::k32, {rf::StringValue(L"View", L"32")}),
        ERROR_SUCCESS);
    ASSERT_EQ(
        rf::CreateKey(HKEY_LOCAL_MACHINE, path, rf::View::k64, {rf::StringValue(L"View", L"64")}),
        ERROR_SUCCESS);
    rf::KeyInBothViews read = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, path);
    EXPECT_EQ(read.view32.values, (std::vector<rf::Value>{rf::StringValue(L"View", L"32")}));
    EXPECT_EQ(read.view64.values, (std::vector<rf::Value>{rf::StringValue(L"View", L"64")}));

    // Deleting in the 64-bit view leaves the 32-bit key and its value untouched.
    EXPECT_EQ(rf::DeleteKeyTree(HKEY_LOCAL_MACHINE, path, rf::View::k64), ERROR_SUCCESS);
    read = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, path);
    EXPECT_EQ(read.view64.status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(read.view32.values, (std::vector<rf::Value>{rf::StringValue(L"View", L"32")}));
}

TEST_F(Wow64RegistryViews, Wow6432NodeHoldsThe32BitBranchAndOpensFromBothViews) {
    rf::ScopedKeyTree tree(HKEY_LOCAL_MACHINE, kMachineRoot + L"\\Written32", rf::View::k32);
    ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
    // This is the 32-bit key reached by its explicit Wow6432Node path. Both the 64-bit and the
    // 32-bit view open it.
    const std::wstring throughNode = L"SOFTWARE\\Wow6432Node\\RegistryFixtureTest\\Written32";
    const rf::KeyInBothViews read = rf::ReadKeyInBothViews(HKEY_LOCAL_MACHINE, throughNode);
    EXPECT_EQ(read.view64.status, ERROR_SUCCESS);
    EXPECT_EQ(read.view32.status, ERROR_SUCCESS);

    std::vector<std::wstring> software64;
    ASSERT_EQ(rf::ListSubkeys(HKEY_LOCAL_MACHINE, L"SOFTWARE", rf::View::k64, &software64),
              ERROR_SUCCESS);
    // Only the 64-bit SOFTWARE listing shows Wow6432Node. The 32-bit listing instead holds the
    // test root directly.
    EXPECT_NE(std::find(software64.begin(), software64.end(), L"Wow6432Node"), software64.end());
    std::vector<std::wstring> software32;
    ASSERT_EQ(rf::ListSubkeys(HKEY_LOCAL_MACHINE, L"SOFTWARE", rf::View::k32, &software32),
              ERROR_SUCCESS);
    EXPECT_EQ(std::find(software32.begin(), software32.end(), L"Wow6432Node"), software32.end());
    EXPECT_NE(std::find(software32.begin(), software32.end(), L"RegistryFixtureTest"),
              software32.end());
}

TEST_F(Wow64RegistryViews, CurrentUserIsOneKeyInBothViews) {
    // HKCU is shared between the views, so a key written through either view reads back the same
    // in both.
    const std::wstring uninstall =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RegistryFixtureTest";
    for (rf::View written : {rf::View::k32, rf::View::k64}) {
        SCOPED_TRACE(rf::ViewName(written));
        const std::vector<rf::Value> values = {rf::StringValue(L"DisplayName", L"Per user")};
        rf::ScopedKeyTree tree(HKEY_CURRENT_USER, uninstall, written, values);
        ASSERT_EQ(tree.Status(), ERROR_SUCCESS);
        const rf::KeyInBothViews read = rf::ReadKeyInBothViews(HKEY_CURRENT_USER, uninstall);
        EXPECT_EQ(read.view32.values, values);
        EXPECT_EQ(read.view64.values, values);
    }
    // After both scoped trees end, the key cannot be opened even through the 64-bit view, so the
    // removal reached both views.
    EXPECT_FALSE(OpensByText(HKEY_CURRENT_USER, uninstall, KEY_WOW64_64KEY));
}

}  // namespace
