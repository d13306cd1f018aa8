/*
 * Tests the pure logic behind the program list. It covers parsing install dates and sizes,
 * deciding which entries count as system components or updates, and matching searches.
 * ArrangePrograms is checked for filtering and ordering entries from a ProgramInventory, and for
 * giving the same result from partially read entries as from whole ones. The file ends with CSV
 * and tab-separated row text and UTF-16 to UTF-8 conversion. The Fixture keeps the inventory, the
 * reading order and each entry's searchable text together, because ArrangePrograms takes all three
 * plus a SortTexts pair.
 */
#include <gtest/gtest.h>

#include <map>

#include "text/ansi_case.h"
#include "text/utf8_text.h"
#include "views/program_columns.h"
#include "views/program_order.h"
#include "views/table_text.h"

namespace {

// Accepted forms are YYYYMMDD, YYYY-MM-DD and M/D/YYYY with one- or two-digit month and day, with
// surrounding spaces ignored. The value is YYYYMMDD as a number, so "2/29/2024" gives 20240229.
// Calendar checks apply: 2023-02-29 and 1900-02-29 fail, but 2000-02-29 passes. A year of 1600 is
// rejected. A two-digit year, slashes in the ISO form, or a one-digit part in the dashed form are
// all refused.
TEST(ParseInstallDate, TheThreeFormsInstallersWriteAndNothingElse) {
    const struct {
        const char* text;
        // A value of 0 means ParseInstallDate must return an empty optional.
        long value;  // 0: no date
    } cases[] = {
        {"20240229", 20240229},
        {"2024-02-29", 20240229},
        {"2/29/2024", 20240229},
        {"12/31/1999", 19991231},
        {"1/2/2003", 20030102},
        {"01/02/2003", 20030102},
        {" 20200101 ", 20200101},
        {"20230229", 0},
        {"2023-02-29", 0},
        {"19000229", 0},
        {"20000229", 20000229},
        {"20241301", 0},
        {"20240100", 0},
        {"2024-1-05", 0},
        {"2024/01/05", 0},
        {"13/01/2024", 0},
        {"1/32/2024", 0},
        {"1/1/24", 0},
        {"", 0},
        {"2024010", 0},
        {"202401011", 0},
        {"2024-01-0x", 0},
        {"16000101", 0},
        {"99991231", 99991231},
        {"yesterday", 0},
        {"/1/2024", 0},
        {"1//2024", 0},
    };
    for (const auto& c : cases) {
        const auto date = ParseInstallDate(c.text);
        // An empty result is mapped to 0 so one table holds both outcomes; the text is printed in
        // quotes so leading and trailing spaces show.
        EXPECT_EQ(date ? date->Value() : 0, c.value) << '"' << c.text << '"';
    }
    // IsoDateText zero-pads month and day, so 3/7/2021 becomes 2021-03-07; the dereference relies
    // on this input parsing.
    EXPECT_EQ(IsoDateText(*ParseInstallDate("3/7/2021")), "2021-03-07");
}

// Builds an entry with a DisplayName and an UninstallString; every entry the fixtures add starts
// from this.
UninstallEntry Program(const std::string& name) {
    UninstallEntry entry;
    entry.values.Set("DisplayName", name);
    entry.values.Set("UninstallString", "un.exe");
    return entry;
}

// Absent and zero sizes give no size. The upper limit is 1024^3 KiB, which is 1 TiB. One KiB more,
// or 0xFFFFFFFF, is rejected as implausible.
TEST(EstimatedSizeKib, OnlyAPlausibleNumberIsASize) {
    UninstallEntry entry = Program("A");
    EXPECT_FALSE(EstimatedSizeKib(entry));
    entry.numbers.Set("EstimatedSize", 0);
    EXPECT_FALSE(EstimatedSizeKib(entry));
    entry.numbers.Set("EstimatedSize", 12600);
    EXPECT_EQ(EstimatedSizeKib(entry), 12600u);
    entry.numbers.Set("EstimatedSize", 1024u * 1024u * 1024u);  // 1 TiB
    EXPECT_EQ(EstimatedSizeKib(entry), 1024u * 1024u * 1024u);
    entry.numbers.Set("EstimatedSize", 1024u * 1024u * 1024u + 1);
    EXPECT_FALSE(EstimatedSizeKib(entry));
    entry.numbers.Set("EstimatedSize", 0xFFFFFFFF);
    EXPECT_FALSE(EstimatedSizeKib(entry));
}

// SystemComponent=1 hides an entry and 0 does not. Any ParentKeyName, even an empty one, hides it.
// ReleaseType hides only on an exact-case "Security Update", "Update Rollup" or "Hotfix", so
// "Service Pack" and lowercase "hotfix" stay visible.
TEST(IsSystemComponentOrUpdate, WhatWindowsOwnListHides) {
    const struct {
        const char* name;
        std::uint32_t systemComponent;  // 2: absent
        const char* parent;             // nullptr: absent
        const char* releaseType;        // nullptr: absent
        bool hidden;
    } cases[] = {
        {"plain", 2, nullptr, nullptr, false},
        {"component", 1, nullptr, nullptr, true},
        {"not a component", 0, nullptr, nullptr, false},
        {"part of another", 2, "Office", nullptr, true},
        {"empty parent", 2, "", nullptr, true},
        {"security update", 2, nullptr, "Security Update", true},
        {"rollup", 2, nullptr, "Update Rollup", true},
        {"hotfix", 2, nullptr, "Hotfix", true},
        {"service pack", 2, nullptr, "Service Pack", false},
        {"other case", 2, nullptr, "hotfix", false},
    };
    for (const auto& c : cases) {
        UninstallEntry entry = Program(c.name);
        // The sentinel 2 leaves the value out entirely, so an absent SystemComponent is tested
        // apart from one set to 0.
        if (c.systemComponent != 2) entry.numbers.Set("SystemComponent", c.systemComponent);
        if (c.parent) entry.values.Set("ParentKeyName", c.parent);
        if (c.releaseType) entry.values.Set("ReleaseType", c.releaseType);
        EXPECT_EQ(IsSystemComponentOrUpdate(entry), c.hidden) << c.name;
    }
}

// A search hits a substring of one field: name, publisher or key name, ignoring case. "o e" lies
// inside "Photo Editor", and an empty search matches. A match may not span two fields, so
// "editorcontoso" and "editor contoso" fail. The caller lowers the search text with ToLowerAnsi
// before calling MatchesSearch.
TEST(MatchesSearch, NamePublisherOrKeyIgnoringCaseNeverAcrossThem) {
    UninstallEntry entry = Program("Photo Editor");
    entry.values.Set("Publisher", "Contoso");
    entry.keyName = u"{ABC-123}";
    const std::string text = SearchableText(entry);
    for (const char* found : {"photo", "EDITOR", "contoso", "abc-1", "o e", ""})
        EXPECT_TRUE(MatchesSearch(text, ToLowerAnsi(found))) << found;
    for (const char* missing : {"editorcontoso", "soft", "editor contoso", "}x"})
        EXPECT_FALSE(MatchesSearch(text, ToLowerAnsi(missing))) << missing;
}

// -- Which programs and in which order -----------------------------------------

struct Fixture {
    // Entries under test; removing one here does not remove its id from read.
    ProgramInventory inventory;
    // Ids in the order they were added, handed to ArrangePrograms as the reading order.
    std::vector<EntryId> read;
    // Each entry's SearchableText by id; the search callback returns references into this map, so
    // it must outlive each arrange call.
    std::map<EntryId, std::string> searchable;

    void Add(const char* name, const char* publisher, const char* date, std::uint32_t size) {
        UninstallEntry entry = Program(name);
        if (publisher) entry.values.Set("Publisher", publisher);
        if (date) entry.values.Set("InstallDate", date);
        if (size) entry.numbers.Set("EstimatedSize", size);
        // Dereferences Add's result, so every name given to Add must be one the inventory accepts.
        const EntryId id = *inventory.Add(std::move(entry));
        read.push_back(id);
        searchable[id] = SearchableText(*inventory.Find(id));
    }

    // Runs ArrangePrograms with this fixture's state and turns the returned ids back into display
    // names for easy comparison.
    std::vector<std::string> Names(const ProgramFilter& filter,
                                   const std::optional<SortOrder>& order) const {
        // ASCII folding stands in for the locale's collation.
        const SortTexts texts = {[](const UninstallEntry& entry, Column column) {
                                     // The first function picks the text a column sorts by: the
                                     // publisher for kPublisher, otherwise the name. The second
                                     // folds that text before comparison.
                                     return column == Column::kPublisher
                                                ? ValueOf(entry, "Publisher")
                                                : ValueOf(entry, "DisplayName");
                                 },
                                 [](const std::string& text) { return ToLowerAnsi(text); }};
        std::vector<std::string> names;
        for (const EntryId id : ArrangePrograms(
                 inventory, read, filter,
                 [this](EntryId id, const UninstallEntry&) -> const std::string& {
                     // at() throws for an id missing from the map rather than inserting an empty
                     // text.
                     return searchable.at(id);
                 },
                 order, texts))
            names.push_back(ValueOf(*inventory.Find(id), "DisplayName"));
        return names;
    }
};

using Names = std::vector<std::string>;

// Blank or unusable values sort last in both directions. That covers the empty name, Alpha's
// missing publisher, gamma's "someday" and Delta's missing date, and the zero sizes that were
// never stored. For example, sizes ascending give gamma (10), "" (20), beta (300), then Alpha and
// Delta with no size.
TEST(ArrangePrograms, EachColumnSortsBothWaysWithBlanksLast) {
    Fixture f;
    f.Add("beta", "Zeta", "20200101", 300);
    f.Add("Alpha", nullptr, "2019-05-05", 0);
    f.Add("gamma", "alpha", "someday", 10);
    f.Add("", "Mid", "1/1/2021", 20);
    f.Add("Delta", "mid", nullptr, 0);
    const ProgramFilter all;
    // With no order, entries come back exactly in reading order.
    EXPECT_EQ(f.Names(all, std::nullopt), (Names{"beta", "Alpha", "gamma", "", "Delta"}));
    const struct {
        Column column;
        bool descending;
        Names expected;
    } cases[] = {
        {Column::kName, false, {"Alpha", "beta", "Delta", "gamma", ""}},
        {Column::kName, true, {"gamma", "Delta", "beta", "Alpha", ""}},
        // Equal texts keep the order they were read in, either way.
        {Column::kPublisher, false, {"gamma", "", "Delta", "beta", "Alpha"}},
        {Column::kPublisher, true, {"beta", "", "Delta", "gamma", "Alpha"}},
        {Column::kInstalledOn, false, {"Alpha", "beta", "", "gamma", "Delta"}},
        {Column::kInstalledOn, true, {"", "beta", "Alpha", "gamma", "Delta"}},
        {Column::kSize, false, {"gamma", "", "beta", "Alpha", "Delta"}},
        {Column::kSize, true, {"beta", "", "gamma", "Alpha", "Delta"}},
    };
    // The failure message names the column by its enum value.
    for (const auto& c : cases)
        EXPECT_EQ(f.Names(all, SortOrder{c.column, c.descending}), c.expected)
            << static_cast<int>(c.column) << (c.descending ? " descending" : " ascending");
}

// Filtering happens before sorting. "contoso" matches two names and one publisher, and sorting by
// name only reorders those three. Hiding system components removes the update, whose ReleaseType
// is "Security Update", from an otherwise unchanged result.
TEST(ArrangePrograms, SearchAndHidingPickBeforeTheOrderApplies) {
    Fixture f;
    f.Add("Photo Editor", "Contoso", nullptr, 0);
    f.Add("Contoso Runtime", "Fabrikam", nullptr, 0);
    f.Add("Viewer", "Northwind", nullptr, 0);
    UninstallEntry update = Program("Security Update for Contoso");
    update.values.Set("ReleaseType", "Security Update");
    // Added by hand because the fixture's Add cannot set ReleaseType, so read and searchable are
    // kept in step here exactly as Add does.
    const EntryId id = *f.inventory.Add(std::move(update));
    f.read.push_back(id);
    f.searchable[id] = SearchableText(*f.inventory.Find(id));

    ProgramFilter filter;
    filter.loweredSearch = "contoso";
    EXPECT_EQ(f.Names(filter, std::nullopt),
              (Names{"Photo Editor", "Contoso Runtime", "Security Update for Contoso"}));
    EXPECT_EQ(f.Names(filter, SortOrder{Column::kName, false}),
              (Names{"Contoso Runtime", "Photo Editor", "Security Update for Contoso"}));
    filter.showSystemComponents = false;
    EXPECT_EQ(f.Names(filter, std::nullopt), (Names{"Photo Editor", "Contoso Runtime"}));
    filter.loweredSearch.clear();
    EXPECT_EQ(f.Names(filter, std::nullopt), (Names{"Photo Editor", "Contoso Runtime", "Viewer"}));
    // A removed program is never shown.
    f.inventory.Remove(f.read[0]);
    // read still lists the removed id; ArrangePrograms skips it because the inventory no longer
    // finds it.
    EXPECT_EQ(f.Names(filter, std::nullopt), (Names{"Contoso Runtime", "Viewer"}));
}

// A scan reads first only the values ValuesToArrange names; the list shows
// those entries arranged exactly as it would show them read whole, whatever
// the search, the hiding and the order.
TEST(ArrangePrograms, TheValuesAScanReadsFirstArrangeAsWholeEntriesDo) {
    // One program's values; a null text or a zero number means the value is not stored at all.
    struct Values {
        const char* name;
        const char* publisher;
        const char* version;
        const char* date;
        std::uint32_t size;
        std::uint32_t systemComponent;
        const char* parent;
        const char* release;
    };
    const Values programs[] = {
        {"Contoso Editor", "Contoso", "2.0", "20200101", 300, 0, nullptr, nullptr},
        {"Viewer", "contoso", "10.1", "2019-05-05", 0, 1, nullptr, nullptr},
        {"Runtime", "Fabrikam", "1.5", nullptr, 20, 0, "Contoso Editor", nullptr},
        {"Hotfix KB1", nullptr, nullptr, "1/2/2021", 5, 0, nullptr, "Hotfix"},
        {"alpha", "Northwind", "3", "20221212", 7000, 0, nullptr, "Update"},
    };
    // whole holds the complete entries and first is an identical copy that the partial entries are
    // cut from. The ids in read, taken from whole, are used for first and partial as well, since
    // all three inventories are filled in the same order.
    ProgramInventory whole, first;
    std::vector<EntryId> read;
    for (const Values& v : programs) {
        UninstallEntry entry = Program(v.name);
        const std::pair<const char*, const char*> texts[] = {{"Publisher", v.publisher},
                                                             {"DisplayVersion", v.version},
                                                             {"InstallDate", v.date},
                                                             {"ParentKeyName", v.parent},
                                                             {"ReleaseType", v.release}};
        for (const auto& [name, text] : texts)
            if (text) entry.values.Set(name, text);
        // A value none of the arranging needs, so it reaches a partial entry only if
        // ValuesToArrange names it.
        entry.values.Set("Comments", "not needed to arrange");
        if (v.size) entry.numbers.Set("EstimatedSize", v.size);
        if (v.systemComponent) entry.numbers.Set("SystemComponent", v.systemComponent);
        // whole gets a copy and first gets the original, so both hold the same values.
        read.push_back(*whole.Add(UninstallEntry(entry)));
        first.Add(std::move(entry));
    }
    const SortTexts sortTexts = {[](const UninstallEntry& entry, Column column) {
                                     switch (column) {
                                         case Column::kPublisher:
                                             return ValueOf(entry, "Publisher");
                                         case Column::kVersion:
                                             return ValueOf(entry, "DisplayVersion");
                                         default: return ValueOf(entry, "DisplayName");
                                     }
                                 },
                                 [](const std::string& text) { return ToLowerAnsi(text); }};
    // Builds the searchable text from whatever values the given inventory's entry holds, so
    // partial entries are searched by their partial values.
    const auto arrange = [&](const ProgramInventory& inventory, const ProgramFilter& filter,
                             const std::optional<SortOrder>& order) {
        std::map<EntryId, std::string> searchable;
        return ArrangePrograms(
            inventory, read, filter,
            [&searchable](EntryId id, const UninstallEntry& entry) -> const std::string& {
                // std::map references stay valid as later ids are inserted, so returning the
                // stored element is sound for the whole ArrangePrograms call.
                return searchable[id] = SearchableText(entry);
            },
            order, sortTexts);
    };

    // No order, plus every column in both directions: 1 + 2 * kColumnCount orders.
    std::vector<std::optional<SortOrder>> orders = {std::nullopt};
    for (int column = 0; column < kColumnCount; ++column)
        for (const bool descending : {false, true})
            orders.push_back(SortOrder{static_cast<Column>(column), descending});
    // Every combination of two searches, both hiding settings and all orders must arrange partial
    // entries the same as whole ones.
    for (const char* search : {"", "contoso"})
        for (const bool showSystemComponents : {true, false})
            for (const std::optional<SortOrder>& order : orders) {
                ProgramFilter filter;
                filter.loweredSearch = search;
                filter.showSystemComponents = showSystemComponents;
                // The scan's first read: only the named values of each.
                const std::vector<std::string> names = ValuesToArrange(filter, order);
                ProgramInventory partial;
                for (const EntryId id : read) {
                    const UninstallEntry& entry = *first.Find(id);
                    // Starts from Program("") so the entry has a name and a command; any named
                    // value then overwrites them, and part.whole is cleared.
                    UninstallEntry part = Program("");
                    part.whole = false;
                    for (const std::string& name : names) {
                        if (const auto text = entry.values.Find(name)) part.values.Set(name, *text);
                        // Each named value is copied as text, as a number, or both, so
                        // ValuesToArrange may name either kind.
                        if (const auto number = NumberOf(entry, name))
                            part.numbers.Set(name, *number);
                    }
                    // Partial entries are added in reading order, so their ids line up with read.
                    partial.Add(std::move(part));
                }
                const std::vector<EntryId> shown = arrange(whole, filter, order);
                // The comparison is on ids, so order and membership must both match.
                EXPECT_EQ(arrange(partial, filter, order), shown)
                    << "search '" << search << "', system components "
                    << (showSystemComponents ? "shown" : "hidden") << ", order "
                    << (order ? static_cast<int>(order->column) : -1);
                // A non-empty result keeps the equality from passing trivially on two empty lists.
                EXPECT_FALSE(shown.empty());
            }
}

// A field is quoted when it holds a comma, a quote (doubled inside), CR or LF, or a leading space.
// An empty field stays bare, and every record, even an empty one, ends in CRLF. In the tab form a
// tab becomes one space, and CR and LF each become a space, so "c\r\nd" turns into "c  d".
TEST(TableText, CsvQuotesWhatWouldBreakAFieldAndTabsKeepColumns) {
    EXPECT_EQ(CsvRecord({"plain", "a,b", "say \"hi\"", "two\r\nlines", " padded", ""}),
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" padded\",\r\n");
    EXPECT_EQ(CsvRecord({}), "\r\n");
    EXPECT_EQ(TabSeparatedLine({"a\tb", "c\r\nd", "e"}), "a b\tc  d\te\r\n");
}

// Two- and three-byte BMP characters and a surrogate pair encoding to four bytes are covered. An
// unpaired high or low surrogate becomes U+FFFD (EF BF BD), and the following character is kept.
TEST(Utf8FromUtf16, EveryPlaneAndBrokenPairs) {
    EXPECT_EQ(Utf8FromUtf16(u"A\u00e9\u20ac"), "A\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromUtf16(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf8FromUtf16(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

}  // namespace
