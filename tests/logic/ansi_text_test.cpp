#include "text/ansi_text.h"

#include <gtest/gtest.h>

namespace {

// A double-byte code page whose second bytes include the backslash (0x5C),
// as Shift-JIS's do: 0x95 0x5C is one character.
bool ShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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

}  // namespace
