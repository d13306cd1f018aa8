/*
 * Writes uninstall registrations for scenarios and checks the registry against them.
 * WriteSourceRegistration stores each value as REG_SZ or REG_EXPAND_SZ in its source's branch.
 * HoldsExactly first compares each branch's key names, then reads every key through both views and
 * compares its sorted values with what the registrations predict for that view. RowsOf and
 * ExpandedText predict the details list, and ClearEverySource empties every branch between
 * scenarios.
 */
#include "tests/e2e/source_registrations.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "tests/e2e/action_scenario.h"

namespace rf = registry_fixture;

namespace {

// Widens each byte to one wchar_t, so only ASCII input converts faithfully.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// For messages: ASCII as it is, anything else as \uXXXX.
std::string Printable(const std::wstring& text) {
    std::string printable;
    for (wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            printable += static_cast<char>(c);
        } else {
            char escaped[8] = {};
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            printable += escaped;
        }
    }
    return printable;
}

std::string Names(const std::vector<std::wstring>& names) {
    std::string text = "{";
    for (const std::wstring& name : names) text += " \"" + Printable(name) + "\"";
    return text + " }";
}

std::vector<rf::Value> ValuesOf(const SourceRegistration& registration) {
    std::vector<rf::Value> values;
    for (const auto& [name, text] : registration.values) {
        rf::Value value = rf::StringValue(Wide(name), Wide(text));
        // Mirrors WriteSourceRegistration, which stores the names in `expandable` through
        // ExpandValue.
        if (registration.expandable.count(name)) value.type = REG_EXPAND_SZ;
        values.push_back(value);
    }
    // Sorting makes the comparison with the values read back independent of enumeration order.
    std::sort(values.begin(), values.end());
    return values;
}

template <typename Item>
std::vector<Item> Sorted(std::vector<Item> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// What one view should show at root\branch\name: the values, or nothing.
using Expected = std::optional<std::vector<rf::Value>>;

std::string Describe(const Expected& expected) {
    return expected ? std::to_string(expected->size()) + " values" : "no key";
}

// Whether a registration written for `source` shows in `view` on this system.
bool ShowsIn(Source source, rf::View view) {
    // User registrations, and every registration on a system not under WOW64, show in both views;
    // otherwise a machine registration shows only in its own source's view.
    if (source == Source::kUser || !rf::RunsUnderWow64()) return true;
    return SourceView(source) == view;
}

}  // namespace

std::string ExpandedText(const std::string& text) {
    char expanded[MAX_PATH * 2] = {};
    // Expansions longer than the MAX_PATH * 2 byte buffer are not written to it.
    ExpandEnvironmentStringsA(text.c_str(), expanded, sizeof expanded);
    return expanded;
}

Rows RowsOf(const SourceRegistration& registration) {
    Rows rows(registration.values.begin(), registration.values.end());
    const auto command = registration.values.find("UninstallString");
    if (command != registration.values.end() && registration.expandable.count(command->first)) {
        const std::string runs = ExpandedText(command->second);
        // The extra row appears only when expansion changes the text, for example "%windir%\x"
        // becoming "C:\Windows\x", and comes after the stored values.
        if (runs != command->second) rows.emplace_back(EnglishText("_PropUninstallRuns"), runs);
    }
    return rows;
}

bool IsListed(const SourceRegistration& registration) {
    return registration.values.count("DisplayName") && registration.values.count("UninstallString");
}

bool ClearEverySource() {
    bool empty = true;
    // Clearing comes before `&& empty`, so every source is cleared even after an earlier one
    // fails.
    for (Source source : SystemSources()) empty = ClearUninstallBranch(source) && empty;
    return empty;
}

bool WriteSourceRegistration(const SourceRegistration& registration) {
    // Returns false before writing anything.
    if (registration.source == Source::kMachine64 && !rf::RunsUnderWow64())
        return false;  // a 32-bit system has no 64-bit view
    std::vector<RegistryValue> values;
    for (const auto& [name, text] : registration.values)
        values.push_back(registration.expandable.count(name) ? ExpandValue(name, text)
                                                             : StringValue(name, text));
    return WriteUninstallKey(registration.keyName, values, registration.source);
}

testing::AssertionResult HoldsExactly(const std::vector<SourceRegistration>& registrations) {
    for (Source source : SystemSources()) {
        std::vector<std::wstring> expected;
        for (const SourceRegistration& r : registrations)
            if (r.source == source) expected.push_back(r.keyName);
        const std::vector<std::wstring> held = Sorted(UninstallKeyNames(source));
        // Both sides are sorted, so only the names matter here, not their order; a duplicate name
        // still counts.
        if (held != Sorted(expected))
            return testing::AssertionFailure()
                   << SourceName(source) << "'s branch holds " << Names(held) << ", expected "
                   << Names(Sorted(expected));
    }
    for (const SourceRegistration& r : registrations) {
        const rf::KeyInBothViews read = rf::ReadKeyInBothViews(
            SourceRoot(r.source), WideUninstallBranchPath() + L"\\" + r.keyName);
        for (const auto& [view, shown] : {std::make_pair(rf::View::k32, &read.view32),
                                          std::make_pair(rf::View::k64, &read.view64)}) {
            // The registration of the same name and root that this view shows, if any.
            Expected expected;
            // The last matching registration wins. Under WOW64, a kMachine64 and a kMachine32 key
            // of one name each give their own view its values, while the user's key shows in both.
            for (const SourceRegistration& other : registrations)
                if (SourceRoot(other.source) == SourceRoot(r.source) &&
                    other.keyName == r.keyName && ShowsIn(other.source, view))
                    expected = ValuesOf(other);
            const Expected actual =
                shown->status == ERROR_SUCCESS ? Expected(Sorted(shown->values)) : std::nullopt;
            if (actual != expected)
                return testing::AssertionFailure()
                       << SourceName(r.source) << " key \"" << Printable(r.keyName)
                       << "\" through the " << rf::ViewName(view) << " view: " << Describe(actual)
                       << " (status " << shown->status << "), expected " << Describe(expected);
        }
    }
    return testing::AssertionSuccess();
}
