#include "settings/language_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertEscapes, Table) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"A\\r\\nB", "A\r\nB"}, {"\\\\r", "\\\r"}, {"\\t\\\\", "\\t\\\\"},
        {"\\", "\\"},           {"", ""},          {"\\n\\r\\", "\n\r\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertEscapes(c.text), c.expected) << c.text;
}

TEST(FormatText, NumberFormats) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Total: %d programs", "Total: 42 programs"},
        {"%5d|%-4i|%05u|%x|%X|%o", "   42|%-4i|%05u|%x|%X|%o"},
        {"100%% done: %d", "100% done: 42"},
        {"%s programs", "%s programs"},
        {"%n%d", "%n42"},
        {"%d and %d", "42 and %d"},
        {"%*d", "%*d"},
        {"%1234d", "%1234d"},
        {"%.3d", "042"},
        {"ends with %", "ends with %"},
        {"%ld", "%ld"},
        {"%", "%"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, 42L), c.expected) << c.format;
    EXPECT_EQ(FormatText("%d", -7L), "-7");
}

TEST(FormatText, StringFormats) {
    const std::string longName(300, 'N');
    EXPECT_EQ(FormatText("Remove \"%s\" from the list?", longName),
              "Remove \"" + longName + "\" from the list?");
    EXPECT_EQ(FormatText("%s and %s", "A"), "A and %s");
    EXPECT_EQ(FormatText("%d of %s", "A"), "%d of A");
    EXPECT_EQ(FormatText("[%-4s][%.2s]", "abc"), "[abc ][%.2s]");
    EXPECT_EQ(FormatText("%s", ""), "");
    EXPECT_EQ(FormatText("%s%%", "%d"), "%d%");
}

// Several arguments go to the conversions in order; a translation that asks
// for another kind, or for more, shows its conversions as written.
TEST(FormatText, SeveralArgumentsInOrderOfTheirConversions) {
    const std::vector<FormatArgument> counts = {12L, 310L};
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Showing %d of %d programs", "Showing 12 of 310 programs"},
        {"%d/%d", "12/310"},
        {"%d of %d of %d", "12 of 310 of %d"},
        {"%s of %d", "%s of 12"},
        {"%d%%, %5d", "12%,   310"},
        {"no numbers", "no numbers"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.format, counts), c.expected) << c.format;
    const std::vector<FormatArgument> mixed = {std::string("A"), 3L};
    EXPECT_EQ(FormatText("%s: %d", mixed), "A: 3");
    EXPECT_EQ(FormatText("%d: %s", mixed), "%d: A");
}

// What a text asks for is what FormatText gives it: a translation asking for
// the same as the original is shown with the program's arguments in full.
TEST(FormatArgumentKinds, AsFormatTextReadsTheText) {
    constexpr ArgumentKind N = ArgumentKind::kNumber;
    constexpr ArgumentKind T = ArgumentKind::kText;
    const struct {
        const char* format;
        std::vector<ArgumentKind> kinds;
    } cases[] = {
        {"no conversions", {}},
        {"%d programs installed", {N}},
        {"Showing %d of %d programs", {N, N}},
        {"Remove \"%s\"?", {T}},
        {"%-5s|%05u|%x|%X|%o|%i|%.3d", {T, N, N, N, N, N, N}},
        // Kept as written by FormatText, so asking for nothing.
        {"100%% sure, %n, %ld, %*d, %1234d, %q, %", {}},
        // A blank is a flag: "% d" is a conversion.
        {"50 % der Programme", {N}},
        {"%%d", {}},
        {"%%%d", {N}},
        {"%-%s", {T}},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatArgumentKinds(c.format), c.kinds) << c.format;

    // Each conversion counted takes its argument when they agree.
    const std::vector<FormatArgument> arguments = {std::string("A"), 7L};
    EXPECT_EQ(FormatArgumentKinds("%s: %d"), (std::vector<ArgumentKind>{T, N}));
    EXPECT_EQ(FormatText("%s: %d", arguments), "A: 7");
}

}  // namespace
