#include "text/ansi_text.h"

#include <gtest/gtest.h>

#include "tests/logic/shift_jis.h"

namespace {

TEST(SplitString, Table) {
    using Pieces = std::vector<std::string>;
    const struct {
        const char* text;
        std::vector<std::string> delimiters;
        bool skipEmpty;
        Pieces expected;
    } cases[] = {
        {"\\a\\b\\", {"\\"}, true, {"a", "b"}},
        {"\\a\\b\\", {"\\"}, false, {"", "a", "b", ""}},
        {"a\\\\b", {"\\"}, true, {"a", "b"}},
        {"plain", {"\\"}, true, {"plain"}},
        {"", {"\\"}, true, {}},
        {"", {"\\"}, false, {""}},
        {"a=b=c", {"="}, true, {"a", "b", "c"}},
        // The nearest delimiter wins; on a tie, the later one in the list.
        {"a;b,c", {",", ";"}, false, {"a", "b", "c"}},
        {"a::b", {":", "::"}, false, {"a", "b"}},
        {"a::b", {"::", ":"}, false, {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        Pieces pieces = {"left over"};
        SplitString(c.text, c.delimiters, c.skipEmpty, pieces);
        EXPECT_EQ(pieces, c.expected) << c.text;
    }
}

TEST(AnsiText, DoubleByteCharactersAreNeverTakenApart) {
    const std::string table = "\x95\x5C";  // one character whose second byte is a backslash
    using Pieces = std::vector<std::string>;
    Pieces pieces;
    SplitString("a\\" + table + "\\b", {"\\"}, true, pieces, ShiftJisLeadByte);
    EXPECT_EQ(pieces, (Pieces{"a", table, "b"}));
    EXPECT_EQ(TrimChars("\\" + table + "\\", "\\", ShiftJisLeadByte), table);
    EXPECT_EQ(TrimChars(table, "\\", ShiftJisLeadByte), table);
    EXPECT_EQ(FindLastCharOf("C:\\dir" + table, "\\:", ShiftJisLeadByte), 2u);
    EXPECT_EQ(FindOnCharBoundary(table + "\\", "\\", 0, ShiftJisLeadByte), 2u);
    EXPECT_EQ(RemoveChars("\\a" + table + "\\", "\\", ShiftJisLeadByte), "a" + table);
    // A lead byte at the very end stands alone.
    EXPECT_EQ(TrimChars("a\x95", " ", ShiftJisLeadByte), "a\x95");
    // Read byte by byte, the same texts split and trim inside the character.
    SplitString("a\\" + table, {"\\"}, true, pieces, [](unsigned char) { return false; });
    EXPECT_EQ(pieces, (Pieces{"a", "\x95"}));
}

TEST(TrimTrailingChars, Table) {
    const std::string table = "\x95\x5C";
    const struct {
        std::string text;
        const char* chars;
        std::string expected;
    } cases[] = {
        {"C:\\dir\\", "\\", "C:\\dir"},
        {"C:\\dir\\/\\", "\\/", "C:\\dir"},
        {"\\\\", "\\", ""},
        {"", "\\", ""},
        // Only the end: separators in front stay.
        {"\\dir", "\\", "\\dir"},
        // The character's second byte is no separator, whatever follows it.
        {"C:\\" + table, "\\", "C:\\" + table},
        {table + "\\" + table + "\\", "\\", table + "\\" + table},
        {table, "\\", table},
        // A lead byte at the very end stands alone and is not one of the characters.
        {"a\\\x95", "\\", "a\\\x95"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimTrailingChars(c.text, c.chars, ShiftJisLeadByte), c.expected) << c.text;
}

}  // namespace
