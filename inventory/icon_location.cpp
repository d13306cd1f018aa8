#include "inventory/icon_location.h"

#include <climits>

namespace {

constexpr char kBlanks[] = " \t";

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// An optional sign and at least one digit, nothing else; the value saturates
// instead of overflowing.
bool ParseIndex(const std::string& text, int& index) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    if (at == text.size()) return false;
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
    std::string unquoted;
    unquoted.reserve(text.size());
    for (char c : text)
        if (c != '"') unquoted += c;

    IconLocation location;
    const auto comma = unquoted.rfind(',');
    if (comma != std::string::npos &&
        ParseIndex(TrimBlanks(unquoted.substr(comma + 1)), location.index)) {
        unquoted.erase(comma);
    }
    location.path = TrimBlanks(unquoted);
    if (location.path.empty()) location.index = 0;
    return location;
}
