/*
 * Recognises registrations made by Windows Installer: a WindowsInstaller value of 1 and a key name
 * that is a braced GUID of 38 characters. Such a registration's key name is returned as ANSI text.
 */
#include "inventory/product_code.h"

#include "text/code_page.h"

namespace {

constexpr std::size_t kProductCodeLength = 38;
// Counted from the opening brace: "{" at 0, hyphens at 9, 14, 19 and 24, "}" at 37, and hex digits
// everywhere else.
constexpr std::size_t kHyphens[] = {9, 14, 19, 24};

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsHyphenPlace(std::size_t at) {
    for (const std::size_t hyphen : kHyphens)
        if (at == hyphen) return true;
    return false;
}

}  // namespace

bool IsProductCode(const KeyName& name) {
    if (name.size() != kProductCodeLength || name.front() != u'{' || name.back() != u'}')
        return false;
    for (std::size_t at = 1; at + 1 < name.size(); ++at) {
        if (IsHyphenPlace(at) ? name[at] != u'-' : !IsHexDigit(name[at])) return false;
    }
    return true;
}

std::optional<std::string> InstallerProductCode(const UninstallEntry& entry) {
    if (NumberOf(entry, "WindowsInstaller") != 1u || !IsProductCode(entry.keyName))
        return std::nullopt;
    // Only ASCII characters: the code page spells them exactly.
    return AnsiFromUtf16(entry.keyName);
}
