#include "inventory/uninstall_entry.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
