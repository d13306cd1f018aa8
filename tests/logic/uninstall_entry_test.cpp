#include "inventory/uninstall_entry.h"

#include <gtest/gtest.h>

#include "tests/logic/memory_key_store.h"

namespace {

const std::string kKey = std::string(kUninstallBranch) + "\\App";

TEST(ReadUninstallEntry, KeepsStringValuesInByteOrder) {
    MemoryKeyStore store;
    store.AddString(kLocalMachine, kKey, "displayname", "lower");
    store.AddString(kLocalMachine, kKey, "DisplayName", "App");
    store.AddString(kLocalMachine, kKey, "", "default");
    store.AddValue(kLocalMachine, kKey, "DisplayIcon", kRegExpandSz,
                   std::string("%SystemRoot%\\a.exe\0junk", 24));
    store.AddValue(kLocalMachine, kKey, "NoTerminator", kRegSz, "abc");
    store.AddValue(kLocalMachine, kKey, "Size", kRegDword, std::string("\x10\0\0\0", 4));
    store.AddValue(kLocalMachine, kKey, "Blob", kRegBinary, "xyz");
    store.AddValue(kLocalMachine, kKey, "Multi", kRegMultiSz, std::string("a\0b\0\0", 5));

    const UninstallEntry entry = ReadUninstallEntry(store, kKey);
    EXPECT_EQ(entry.keyPath, kKey);
    EXPECT_TRUE(entry.iconPath.empty());
    using Values = std::vector<std::pair<const std::string, std::string>>;
    const Values expected = {
        {"", "default"},
        {"DisplayIcon", "%SystemRoot%\\a.exe"},
        {"DisplayName", "App"},
        {"NoTerminator", "abc"},
        {"displayname", "lower"},
    };
    EXPECT_EQ(Values(entry.values.begin(), entry.values.end()), expected);
    EXPECT_EQ(store.openKeys, 0);

    EXPECT_TRUE(ReadUninstallEntry(store, kKey + "Missing").values.empty());
}

TEST(IsListable, NeedsBothNamesExactly) {
    const struct {
        std::map<std::string, std::string> values;
        bool listed;
    } cases[] = {
        {{{"DisplayName", ""}, {"UninstallString", ""}}, true},
        {{{"DisplayName", "A"}}, false},
        {{{"UninstallString", "u.exe"}}, false},
        {{{"displayname", "A"}, {"UninstallString", "u.exe"}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        UninstallEntry entry;
        entry.values = c.values;
        EXPECT_EQ(IsListable(entry), c.listed);
    }
}

TEST(ResolveIconSource, Table) {
    const struct {
        const char* uninstall;
        const char* icon;  // nullptr: no DisplayIcon value
        const char* expected;
    } cases[] = {
        {"C:\\Prog\\Un.exe /x", nullptr, "c:\\prog\\un.exe"},
        {"MsiExec.exe /X{1234}", nullptr, "msiexec.exe"},
        {"\"C:\\Program Files\\App\\Un.exe\" /x", nullptr, "c:\\program files\\app\\un.exe\" /x"},
        {"  \"C:\\Un.exe\"  ", nullptr, "c:\\un.exe"},
        {"C:\\a.exe.d\\un.exe /S", nullptr, "c:\\a.exe.d\\un.exe"},
        {"C:\\Un.exe", "C:\\App\\App.exe,0", "c:\\app\\app.exe"},
        {"C:\\Un.exe", "C:\\App\\App.ico,1", "c:\\app\\app.ico"},
        {"C:\\Un.exe", "\"C:\\App\\App.exe\",-101", "c:\\app\\app.exe\""},
        {"C:\\Un.exe", "C:\\a,b\\App.exe", "c:\\a,b\\app.exe"},
        {"C:\\Un.exe", " \" \"", "c:\\un.exe"},
        {"C:\\Un.exe", "%SystemRoot%\\Sys.exe,2", "%systemroot%\\sys.exe"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        UninstallEntry entry;
        entry.values["UninstallString"] = c.uninstall;
        if (c.icon) entry.values["DisplayIcon"] = c.icon;
        EXPECT_EQ(ResolveIconSource(entry), c.expected) << c.uninstall << " | " << (c.icon ? c.icon : "-");
    }
    EXPECT_EQ(ResolveIconSource(UninstallEntry{}), "");
}

}  // namespace
