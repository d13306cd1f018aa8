/*
 * Tests the listing rule for uninstall entries and the block that holds an entry's registry
 * values. The first test builds entries from name and text pairs and checks that IsListable needs
 * both DisplayName and UninstallString in exactly that case, even when their texts are empty. The
 * second sets values out of order, repeats a name and flags expandable and cut texts. It then
 * compacts the block and checks its iteration order, lookups and flags.
 */
#include "inventory/uninstall_entry.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(IsListable, NeedsBothNamesExactly) {
    // Each case pairs the values an entry gets with whether IsListable should accept it. The
    // lower-case row shows the names are matched with their case, and the empty row shows that an
    // entry with no values is not listed.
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
        for (const auto& [name, text] : c.values) entry.values.Set(name, text);
        EXPECT_EQ(IsListable(entry), c.listed);
    }
}

// Values are held in one block, in byte order of their names, whatever
// order they come in; a name given again replaces its value.
TEST(RegistrationValues, ByteOrderOfNamesAndOneValueEach) {
    RegistrationValues values;
    values.Set("displayname", "lower");
    values.Set("DisplayName", "first");
    values.Set("", "default");
    // The third argument marks the text as expandable; IsExpandable reports it later.
    values.Set("DisplayIcon", "%SystemRoot%\\a.exe", true);
    values.Set("DisplayName", "Second");
    // The fourth argument marks the text as cut, which is what makes AnyCut true below.
    values.Set("Comment", "long", false, true);
    values.Compact();
    std::vector<std::string> seen;
    for (const RegistrationValues::Value value : values)
        seen.push_back(std::string(value.name) + "=" + std::string(value.text) +
                       (value.expandable ? " (expand)" : "") + (value.cut ? " (cut)" : ""));
    // Byte order puts the empty name first and upper case before lower case, so DisplayName
    // precedes displayname. The repeated DisplayName keeps only its last text, Second.
    EXPECT_EQ(seen, (std::vector<std::string>{"=default", "Comment=long (cut)",
                                              "DisplayIcon=%SystemRoot%\\a.exe (expand)",
                                              "DisplayName=Second", "displayname=lower"}));
    EXPECT_EQ(values.Find("DisplayName"), "Second");
    // Find compares names exactly, so a name in a different case finds nothing.
    EXPECT_FALSE(values.Find("Displayname"));
    EXPECT_TRUE(values.IsExpandable("DisplayIcon"));
    EXPECT_FALSE(values.IsExpandable("DisplayName"));
    EXPECT_TRUE(values.AnyCut());
}

}  // namespace
