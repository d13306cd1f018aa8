#include "inventory/product_code.h"

#include <gtest/gtest.h>

#include "text/code_page.h"

namespace {

constexpr char16_t kCode[] = u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}";

// The code with the character at `at` replaced.
KeyName With(std::size_t at, char16_t c) {
    KeyName name = kCode;
    name[at] = c;
    return name;
}

TEST(IsProductCode, AGuidInBracesOfEitherCase) {
    const struct {
        const char* why;
        KeyName name;
        bool expected;
    } cases[] = {
        {"upper case", kCode, true},
        {"lower case", u"{3f6a9c21-5b7d-4e08-9a1c-2d4e6f8a0b13}", true},
        {"mixed case", u"{3f6A9c21-5B7d-4E08-9a1C-2d4E6f8A0b13}", true},
        {"digits only", u"{00000000-0000-0000-0000-000000000000}", true},
        // Braces: both, in their places, and no other kind.
        {"no braces", u"3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13", false},
        {"no closing brace", u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13", false},
        {"no opening brace", u"3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}", false},
        {"parentheses", u"(3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13)", false},
        {"braces swapped", u"}3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13{", false},
        {"brace inside", With(1, u'{'), false},
        // Length: 38 characters exactly.
        {"37 characters", u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B1}", false},
        {"39 characters", u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B134}", false},
        {"with a suffix", u"{3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13}.1", false},
        {"empty", u"", false},
        // Hyphens: after 8, 4, 4 and 4 digits, nowhere else.
        {"hyphen moved", u"{3F6A9C2-15B7D-4E08-9A1C-2D4E6F8A0B13}", false},
        {"no hyphens", u"{3F6A9C2105B7D04E0809A1C02D4E6F8A0B13}", false},
        {"hyphen for a digit", With(1, u'-'), false},
        {"digit for a hyphen", With(24, u'0'), false},
        // Hexadecimal digits, ASCII only.
        {"G", With(2, u'G'), false},
        {"g", With(36, u'g'), false},
        {"blank", With(10, u' '), false},
        {"zero character", With(30, u'\0'), false},
        {"full-width digit", With(5, u'\uFF11'), false},
        // Its low byte is 'A': the check is on the whole character.
        {"L with stroke", With(5, u'\u0141'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsProductCode(c.name), c.expected) << c.why;
}

// Only the installer's mark, the number 1, with a product code as the key
// name makes a registration the installer's.
TEST(InstallerProductCode, TheMarkAndAProductCodeKey) {
    const struct {
        const char* why;
        KeyName keyName;
        std::optional<std::uint32_t> mark;  // "WindowsInstaller", when it is a number
        std::optional<std::string> expected;
    } cases[] = {
        {"the installer's", kCode, 1, AnsiFromUtf16(kCode)},
        {"spelled as the key is", u"{3f6a9c21-5b7d-4e08-9a1c-2d4e6f8a0b13}", 1,
         "{3f6a9c21-5b7d-4e08-9a1c-2d4e6f8a0b13}"},
        {"no mark", kCode, std::nullopt, std::nullopt},
        {"mark 0", kCode, 0, std::nullopt},
        {"mark 2", kCode, 2, std::nullopt},
        {"not a product code", u"Sample Tool", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        UninstallEntry entry;
        entry.keyName = c.keyName;
        if (c.mark) entry.numbers.Set("WindowsInstaller", *c.mark);
        EXPECT_EQ(InstallerProductCode(entry), c.expected) << c.why;
    }
}

}  // namespace
