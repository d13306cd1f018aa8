/*
 * Turns raw registration values into what the columns show and what a search looks at. Dates are
 * accepted in three written forms and checked against the calendar, sizes are bounded, and the
 * kind of registration follows from the source's root and view. The searchable text joins three
 * values with separators and lowers them.
 */
#include "views/program_columns.h"

#include <cstdio>

#include "text/ansi_text.h"
#include "text/code_page.h"

namespace {

constexpr char kBlanks[] = " \t";
// 1 TiB in KiB.
constexpr std::uint32_t kLargestSizeKib = 1024u * 1024u * 1024u;
constexpr int kEarliestYear = 1601;  // the platform's dates begin there
constexpr int kLatestYear = 9999;
// Kept apart so that a search never matches across two of them.
constexpr char kFieldSeparator = '\0';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1 to 12, since it indexes kDays; Checked tests that range before calling here.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A bad part from Digits arrives as -1 and fails these range checks. 2023-02-29 fails too, since
// 2023 is not a leap year.
std::optional<InstallDate> Checked(int year, int month, int day) {
    if (year < kEarliestYear || year > kLatestYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return std::nullopt;
    return InstallDate{year, month, day};
}

// The number made of `count` digits at `at`; -1 when they are not all digits.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
    // Too few characters left also yields -1.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<InstallDate> ParseInstallDate(const std::string& written) {
    const std::string text = TrimChars(written, kBlanks);
    // "20230115" is all digits and splits into 2023, 01, 15.
    if (text.size() == 8 && Digits(text, 0, 8) >= 0)
        return Checked(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2));
    // Only the dashes are checked here; a non-digit elsewhere makes Digits return -1, which
    // Checked rejects.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        return Checked(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    // m/d/yyyy, month and day with one or two digits.
    const auto first = text.find('/');
    const auto second = first == std::string::npos ? first : text.find('/', first + 1);
    // "3/7/2021" gives first = 1 and second = 3: a one-digit month and day, with four characters
    // after the second slash. A leading slash fails first < 1.
    if (second == std::string::npos || first < 1 || first > 2 || second - first - 1 < 1 ||
        second - first - 1 > 2 || text.size() - second - 1 != 4)
        return std::nullopt;
    // The year comes after the second slash, the month before the first and the day between the
    // two.
    return Checked(Digits(text, second + 1, 4), Digits(text, 0, first),
                   Digits(text, first + 1, second - first - 1));
}

std::string IsoDateText(const InstallDate& date) {
    char text[16];
    // Zero-padded, so 2021, 3, 7 gives "2021-03-07".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<std::uint32_t> EstimatedSizeKib(const UninstallEntry& entry) {
    const std::optional<std::uint32_t> size = NumberOf(entry, "EstimatedSize");
    // 1024 * 1024 * 1024 KiB is 1 TiB; a value of 0 counts as unknown.
    if (!size || *size == 0 || *size > kLargestSizeKib) return std::nullopt;
    return size;
}

RegistrationKind KindOf(const UninstallSource& source) {
    // A current-user registration is named so whatever its view.
    if (source.root == kCurrentUser) return RegistrationKind::kCurrentUser;
    return source.view == RegistryView::k64 ? RegistrationKind::k64Bit : RegistrationKind::k32Bit;
}

bool IsSystemComponentOrUpdate(const UninstallEntry& entry) {
    // A missing or unreadable value compares unequal to 1.
    if (NumberOf(entry, "SystemComponent") == 1u) return true;
    if (entry.values.Has("ParentKeyName")) return true;
    const std::string release = ValueOf(entry, "ReleaseType");
    // The release types are matched exactly, case included.
    return release == "Security Update" || release == "Update Rollup" || release == "Hotfix";
}

std::string SearchableText(const UninstallEntry& entry) {
    // The key's name is converted from UTF-16 to ANSI before the whole text is lowered.
    return ToLowerAnsi(ValueOf(entry, "DisplayName") + kFieldSeparator +
                       ValueOf(entry, "Publisher") + kFieldSeparator +
                       AnsiFromUtf16(entry.keyName));
}

bool MatchesSearch(const std::string& searchableText, const std::string& loweredSearch) {
    return loweredSearch.empty() ||
           FindOnCharBoundary(searchableText, loweredSearch) != std::string::npos;
}
