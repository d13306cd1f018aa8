#include "inventory/icon_location.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ParseDisplayIcon, Table) {
    const struct {
        const char* text;
        const char* path;
        int index;
    } cases[] = {
        {"\"C:\\Program Files\\App\\app.exe\",0", "C:\\Program Files\\App\\app.exe", 0},
        {"C:\\App\\App.ico,1", "C:\\App\\App.ico", 1},
        {"\"C:\\App\\App.exe\",-101", "C:\\App\\App.exe", -101},
        {"C:\\App\\App.exe", "C:\\App\\App.exe", 0},
        {"C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\app.exe", 0},
        // A comma not followed by an integer belongs to the path.
        {"C:\\a,b\\App.exe", "C:\\a,b\\App.exe", 0},
        {"C:\\a,1\\App.exe,2", "C:\\a,1\\App.exe", 2},
        {"C:\\App.exe,", "C:\\App.exe,", 0},
        {"C:\\App.exe,-", "C:\\App.exe,-", 0},
        {"C:\\App.exe,1x", "C:\\App.exe,1x", 0},
        {"C:\\App.exe,1 2", "C:\\App.exe,1 2", 0},
        {"C:\\App.exe,+3", "C:\\App.exe", 3},
        {"%SystemRoot%\\Sys.exe,2", "%SystemRoot%\\Sys.exe", 2},
        {"  C:\\x.exe , 3 ", "C:\\x.exe", 3},
        {"\t\"C:\\x.exe\"\t,\t-3\t", "C:\\x.exe", -3},
        // Quotes never closed, around the index too, or doubled all read alike.
        {"\"C:\\Program Files\\App\\app.exe,1", "C:\\Program Files\\App\\app.exe", 1},
        {"\"C:\\App\\app.exe,1\"", "C:\\App\\app.exe", 1},
        {"\"\"C:\\App\\app.exe\"\"", "C:\\App\\app.exe", 0},
        {"\"C:\\App\\app.exe", "C:\\App\\app.exe", 0},
        // Nothing but blanks and quotes, or an index alone: no path, index 0.
        {"", "", 0},
        {" \" \" ", "", 0},
        {"\"\"", "", 0},
        {",5", "", 0},
        {" \" , 5", "", 0},
        // Indices beyond int are clamped; none of them overflows.
        {"C:\\x.exe,2147483647", "C:\\x.exe", INT_MAX},
        {"C:\\x.exe,-2147483648", "C:\\x.exe", INT_MIN},
        {"C:\\x.exe,2147483648", "C:\\x.exe", INT_MAX},
        {"C:\\x.exe,-2147483649", "C:\\x.exe", INT_MIN},
        {"C:\\x.exe,99999999999999999999999999999999", "C:\\x.exe", INT_MAX},
        {"C:\\x.exe,-99999999999999999999999999999999", "C:\\x.exe", INT_MIN},
        {"C:\\x.exe,0000000000000000000000000000000007", "C:\\x.exe", 7},
        {"C:\\x.exe,-0", "C:\\x.exe", 0},
    };
    for (const auto& c : cases) {
        const IconLocation location = ParseDisplayIcon(c.text);
        EXPECT_EQ(location.path, c.path) << c.text;
        EXPECT_EQ(location.index, c.index) << c.text;
    }
}

}  // namespace
