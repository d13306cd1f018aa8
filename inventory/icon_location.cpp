/*
 * Splits a DisplayIcon value into a path and an icon index. Quotes are removed first. The text
 * after the last comma becomes the index only when ParseIndex accepts all of it, and the rest,
 * trimmed, is the path.
 */
#include "inventory/icon_location.h"

#include <climits>

#include "text/ansi_text.h"

namespace {

constexpr char kBlanks[] = " \t";

// An optional sign and at least one digit, nothing else; the value saturates
// instead of overflowing.
bool ParseIndex(const std::string& text, int& index) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    if (at == text.size()) return false;
    // Once magnitude passes INT_MAX + 1 (the largest negative magnitude), later digits are checked
    // but no longer added. So "-99999999999999999999" cannot overflow long long and still clamps
    // to INT_MIN.
    constexpr long long kBeyondInt = static_cast<long long>(INT_MAX) + 2;
    long long magnitude = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        if (magnitude < kBeyondInt) magnitude = magnitude * 10 + (text[at] - '0');
    }
    if (negative) {
        index =
            magnitude > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-magnitude);
    } else {
        index = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    }
    return true;
}

}  // namespace

IconLocation ParseDisplayIcon(const std::string& text) {
    std::string unquoted = RemoveChars(text, "\"");

    IconLocation location;
    // Only the last comma can start the index. In "C:\a,b\App.exe" the text "b\App.exe" fails
    // ParseIndex, so the comma stays in the path.
    const auto comma = unquoted.rfind(',');
    if (comma != std::string::npos &&
        ParseIndex(TrimChars(unquoted.substr(comma + 1), kBlanks), location.index)) {
        unquoted.erase(comma);
    }
    location.path = TrimChars(unquoted, kBlanks);
    if (location.path.empty()) location.index = 0;
    return location;
}
