// Reading the registrations of every source, held against every registry
// fixture: the in-memory store, and Wine's real registry.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "inventory/registration_reader.h"
#include "registry/key_reading.h"
#include "tests/registry/registry_fixture.h"
#include "tests/registry/store_decorators.h"
#include "text/code_page.h"

namespace {

// The machine branch, used here only under kLocalMachine; kUserBranch is the per-user branch under
// kCurrentUser.
const KeyName kBranch = kUninstallBranchName;
const KeyName kUserBranch = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Joins a branch and one subkey name with a single backslash, so In(kUserBranch, u"Mine") ends in
// Uninstall\Mine.
KeyName In(const KeyName& branch, const KeyName& name) { return branch + u"\\" + name; }

// Parameterized over the fixture kinds, so each test below runs once per registry store. A kind
// that needs WOW64 is skipped when its fixture has no WOW64.
class RegistrationReader : public testing::TestWithParam<RegistryFixtureKind> {
protected:
    void SetUp() override {
        fixture = GetParam().make();
        if (GetParam().needsWow64 && !fixture->Wow64()) GTEST_SKIP() << "needs a 64-bit system";
        // Clearing the branches before and after each test keeps registrations left by an earlier
        // or failed test out of the next test's counts.
        ClearBranches();
    }
    void TearDown() override { ClearBranches(); }

    void ClearBranches() {
        // Both machine views are cleared because a WOW64 fixture keeps separate 32-bit and 64-bit
        // branches.
        for (RegistryView view : {RegistryView::k32, RegistryView::k64})
            fixture->Remove(kLocalMachine, view, kBranch);
        fixture->Remove(kCurrentUser, RegistryView::kDefault, kUserBranch);
    }

    // The view the program reads the machine's branch in on this system.
    RegistryView MachineView() const {
        return fixture->Wow64() ? RegistryView::k32 : RegistryView::kDefault;
    }

    // Writes the two values the listing rule needs. It uses the per-user branch for kCurrentUser
    // and the machine branch for any other root.
    void Register(RootKey root, RegistryView view, const KeyName& name,
                  const std::string& displayName) {
        const KeyName& branch = root == kCurrentUser ? kUserBranch : kBranch;
        fixture->AddString(root, view, In(branch, name), "DisplayName", displayName);
        fixture->AddString(root, view, In(branch, name), "UninstallString", "un.exe");
    }

    // Reads every source for this system in order. The first callback receives the total and the
    // second receives each entry with its running count, which must equal the number of entries
    // taken so far. When total is given, it gets the reported total.
    std::vector<UninstallEntry> Read(KeyStore& store, std::size_t* total = nullptr) {
        std::vector<UninstallEntry> entries;
        std::size_t counted = 0;
        ReadRegistrations(store, UninstallSources(fixture->Wow64()),
                          {[&](std::size_t all) { counted = all; },
                           [&](UninstallEntry&& entry, std::size_t done) {
                               entries.push_back(std::move(entry));
                               EXPECT_EQ(done, entries.size());
                           }});
        if (total) *total = counted;
        return entries;
    }
    // Reads the fixture's own store directly, with no decorator around it.
    std::vector<UninstallEntry> Read() { return Read(fixture->Store()); }

    static std::vector<std::string> DisplayNames(const std::vector<UninstallEntry>& entries) {
        std::vector<std::string> names;
        for (const UninstallEntry& entry : entries) names.push_back(ValueOf(entry, "DisplayName"));
        return names;
    }

    std::unique_ptr<RegistryFixture> fixture;
};

TEST_P(RegistrationReader, ListsEverySourceInOrderEachWithItsOwnValues) {
    Register(kLocalMachine, MachineView(), u"Beta", "Beta");
    Register(kLocalMachine, MachineView(), u"Alpha", "Alpha 32");
    Register(kCurrentUser, RegistryView::kDefault, u"Mine", "Per-user");
    // Within a branch, names come sorted, so Alpha precedes Beta although Beta was registered
    // first. The per-user source comes last.
    std::vector<std::string> expected = {"Alpha 32", "Beta", "Per-user"};
    if (fixture->Wow64()) {
        Register(kLocalMachine, RegistryView::k64, u"Only64", "Only 64");
        Register(kLocalMachine, RegistryView::k64, u"Alpha", "Alpha 64");
        // On WOW64 the 64-bit machine view is read first, so its two entries lead the list and the
        // 32-bit Alpha comes third.
        expected.insert(expected.begin(), {"Alpha 64", "Only 64"});
    }
    std::size_t total = 0;
    // The counting decorator's openKeys is expected back at zero after the read, so every key the
    // reader opened was closed again.
    CountingStore store(fixture->Store());
    const std::vector<UninstallEntry> entries = Read(store, &total);
    EXPECT_EQ(DisplayNames(entries), expected);
    EXPECT_EQ(total, expected.size());
    EXPECT_EQ(store.openKeys, 0);

    const UninstallEntry& user = entries.back();
    EXPECT_EQ(user.source.root, kCurrentUser);
    EXPECT_EQ(user.keyName, u"Mine");
    if (fixture->Wow64()) {
        EXPECT_EQ(entries[0].source.view, RegistryView::k64);
        EXPECT_EQ(entries[2].source.view, RegistryView::k32);
        // The same key name under the two views gives two separate entries, told apart by their
        // source view.
        EXPECT_EQ(entries[0].keyName, entries[2].keyName);
    }
    // Beta, the last machine entry, is second to last whether or not the fixture is WOW64.
    EXPECT_EQ(entries[entries.size() - 2].keyName, u"Beta");
}

// A name the platform's texts cannot carry whole would open another key: the
// branch itself for a name that begins with a zero, a sibling for one cut short.
TEST_P(RegistrationReader, NamesThatCannotBeAddressedAreNeverRead) {
    const RegistryView view = MachineView();
    // The branch key itself gets listable values, so an entry that read the branch would appear as
    // "The branch itself".
    fixture->AddString(kLocalMachine, view, kBranch, "DisplayName", "The branch itself");
    fixture->AddString(kLocalMachine, view, kBranch, "UninstallString", "branch.exe");
    Register(kLocalMachine, view, u"Evil", "Evil");
    Register(kLocalMachine, view, u"Zed", "Zed");
    // The lengths are given so the zero characters stay in the names. The leading zero would
    // address the branch, and Evil\0Name cut at its zero would address the sibling Evil.
    fixture->AddRawSubkey(kLocalMachine, view, kBranch, KeyName(u"\0Lead", 5));
    fixture->AddRawSubkey(kLocalMachine, view, kBranch, KeyName(u"Evil\0Name", 9));
    std::size_t total = 0;
    const std::vector<UninstallEntry> entries = Read(fixture->Store(), &total);
    EXPECT_EQ(DisplayNames(entries), (std::vector<std::string>{"Evil", "Zed"}));
    // Names that cannot be addressed are left out of the total as well as out of the entries.
    EXPECT_EQ(total, 2u);
}

TEST_P(RegistrationReader, NamesOutsideTheCodePageAreEachReadOnceFromTheirOwnKey) {
    // If the Chinese name went through a code-page text, its unmappable character could come out
    // as a question mark and open App? a second time. Each of the two must be read from its own
    // key.
    Register(kLocalMachine, MachineView(), u"App?", "Question mark");
    Register(kLocalMachine, MachineView(), u"App\u4e2d", "Chinese");
    const std::vector<UninstallEntry> entries = Read();
    EXPECT_EQ(DisplayNames(entries), (std::vector<std::string>{"Question mark", "Chinese"}));
    ASSERT_EQ(entries.size(), 2u);
    // The entry keeps the key's UTF-16 name, so the name outside the code page comes back
    // unchanged.
    EXPECT_EQ(entries[1].keyName, u"App\u4e2d");
}

// The branch's path and a 255-character name make a full path longer than
// Wine's code-page calls accept; the subkey is read relative to its branch.
TEST_P(RegistrationReader, TheLongestLegalNameIsReadLikeAnyOther) {
    // 255 characters is the longest legal key name; the contract tests refuse 256. Z is registered
    // after it to show that the scan goes on past it.
    Register(kLocalMachine, MachineView(), KeyName(255, u'W'), "Longest");
    Register(kLocalMachine, MachineView(), u"Z", "After");
    EXPECT_EQ(DisplayNames(Read()), (std::vector<std::string>{"Longest", "After"}));
}

TEST_P(RegistrationReader, ASubkeyGoneBeforeItIsReadIsPassedOverAndTheScanGoesOn) {
    for (const char16_t* name : {u"A", u"Gone", u"Z"})
        Register(kLocalMachine, MachineView(), name, AnsiFromUtf16(name));
    // The interceptor runs as the reader opens a subkey and receives the name relative to the
    // branch. So Gone is removed after it was listed but before it is read.
    InterceptingStore store(fixture->Store(), [&](const KeyName& path) {
        if (path == u"Gone") fixture->Remove(kLocalMachine, MachineView(), In(kBranch, u"Gone"));
    });
    const std::vector<UninstallEntry> entries = Read(store);
    ASSERT_EQ(entries.size(), 3u);
    // The vanished key still yields an entry, in its place, with no values, and the scan goes on
    // to Z.
    EXPECT_EQ(entries[1].values.Count(), 0u);
    EXPECT_EQ(ValueOf(entries[2], "DisplayName"), "Z");
}

TEST_P(RegistrationReader, AnEntryHoldsItsStringValuesOnlyInByteOrder) {
    const KeyName key = In(kBranch, u"App");
    const RegistryView view = MachineView();
    // Value names compare ignoring case in the registry: this one is the only
    // display name, and not the one the listing rule asks for.
    fixture->AddString(kLocalMachine, view, key, "displayname", "lower");
    fixture->AddString(kLocalMachine, view, key, "UninstallString", "un.exe");
    fixture->AddString(kLocalMachine, view, key, "", "default");
    // The data runs past a zero; only the text before the first zero is kept.
    fixture->AddValue(kLocalMachine, view, key, "DisplayIcon", kRegExpandSz,
                      std::string("%SystemRoot%\\a.exe\0junk", 24));
    // A string stored without a terminating zero is still read whole.
    fixture->AddValue(kLocalMachine, view, key, "NoTerminator", kRegSz, "abc");
    // The DWORD, binary and multi-string values are expected to be absent from this entry.
    fixture->AddValue(kLocalMachine, view, key, "Size", kRegDword, std::string("\x10\0\0\0", 4));
    fixture->AddValue(kLocalMachine, view, key, "Blob", kRegBinary, "xyz");
    fixture->AddValue(kLocalMachine, view, key, "Multi", kRegMultiSz, std::string("a\0b\0\0", 5));

    const std::vector<UninstallEntry> entries = Read();
    ASSERT_EQ(entries.size(), 1u);
    using Values = std::vector<std::tuple<std::string, std::string, bool>>;
    Values values;
    for (const RegistrationValues::Value value : entries[0].values)
        values.emplace_back(value.name, value.text, value.expandable);
    // This is byte order again: the empty name comes first and the lower-case displayname comes
    // last.
    EXPECT_EQ(values, (Values{{"", "default", false},
                              {"DisplayIcon", "%SystemRoot%\\a.exe", true},
                              {"NoTerminator", "abc", false},
                              {"UninstallString", "un.exe", false},
                              {"displayname", "lower", false}}));
    EXPECT_FALSE(entries[0].values.AnyCut());
    // Only a lower-case display name is present, so the exact-case listing rule rejects the entry.
    EXPECT_FALSE(IsListable(entries[0]));
}

// A registration keeps the start of a very long text and knows it is cut; a
// value too large to read keeps its name with no text. The memory a scan
// holds stays bounded whatever a registration holds.
TEST_P(RegistrationReader, LongTextsKeepTheirStartAndTooLargeOnesTheirName) {
    const KeyName key = In(kBranch, u"Huge");
    // The text is ten bytes past the held limit, so exactly kLongestHeldText bytes of it should
    // remain.
    const std::string longText(RegistrationValues::kLongestHeldText + 10, 'L');
    fixture->AddString(kLocalMachine, MachineView(), key, "DisplayName", "Huge");
    fixture->AddString(kLocalMachine, MachineView(), key, "UninstallString", "un.exe");
    fixture->AddString(kLocalMachine, MachineView(), key, "Comments", longText);
    // This value is one byte over kLargestReadValue, so the reader does not take its data at all.
    fixture->AddString(kLocalMachine, MachineView(), key, "Blob",
                       std::string(kLargestReadValue + 1, 'B'));
    const std::vector<UninstallEntry> entries = Read();
    ASSERT_EQ(entries.size(), 1u);
    const RegistrationValues& values = entries[0].values;
    EXPECT_TRUE(values.Find("Comments") ==
                longText.substr(0, RegistrationValues::kLongestHeldText));
    // Has tells a value that is present but empty from a missing one; Find gives an empty text for
    // Blob.
    EXPECT_TRUE(values.Has("Blob") && values.Find("Blob")->empty());
    for (const RegistrationValues::Value value : values)
        EXPECT_EQ(value.cut, value.name == "Comments" || value.name == "Blob") << value.name;
    // Cut values elsewhere in the entry do not stop it from being listed.
    EXPECT_TRUE(IsListable(entries[0]));
}

// Several threads read at once, yet the entries come in the registry's order,
// each exactly as one thread reads it.
TEST_P(RegistrationReader, ReadersInParallelGiveTheSameEntriesInOrder) {
    // 150 machine registrations plus one per-user registration make 151 entries. The offset of
    // 1000 gives every name four digits, so their sorted order is their numeric order.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "App " + std::to_string(1000 + i);
        Register(kLocalMachine, MachineView(), Utf16FromAnsi(name), name);
        fixture->AddString(kLocalMachine, MachineView(), In(kBranch, Utf16FromAnsi(name)),
                           "Publisher", "Publisher " + std::to_string(i));
    }
    Register(kCurrentUser, RegistryView::kDefault, u"Mine", "Per-user");
    std::vector<UninstallEntry> one, three;
    std::size_t total = 0;
    // The same read runs twice, with a reader count of 1 and then 3 passed as the last argument.
    for (auto* entries : {&one, &three}) {
        ReadRegistrations(fixture->Store(), UninstallSources(fixture->Wow64()),
                          {[&](std::size_t all) { total = all; },
                           [&](UninstallEntry&& entry, std::size_t done) {
                               entries->push_back(std::move(entry));
                               EXPECT_EQ(done, entries->size());
                           }},
                          entries == &one ? 1 : 3);
        // In each run, the reported total equals the number of entries handed on.
        EXPECT_EQ(entries->size(), total);
    }
    ASSERT_EQ(one.size(), 151u);
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(three[i].keyName, one[i].keyName) << i;
        // Entry by entry, the three-thread run must match the one-thread run in key name, values
        // and source.
        EXPECT_EQ(three[i].values, one[i].values) << i;
        EXPECT_TRUE(three[i].source == one[i].source) << i;
    }
    EXPECT_EQ(ValueOf(three.back(), "DisplayName"), "Per-user");
}

// However slowly the entries are taken, the reading threads stay only a
// bounded way ahead of them: the memory a scan holds does not grow with the
// number of registrations.
TEST_P(RegistrationReader, ReadersStayABoundedWayAheadOfASlowTaker) {
    constexpr int kRegistrations = 600;
    for (int i = 0; i < kRegistrations; ++i)
        Register(kLocalMachine, MachineView(), Utf16FromAnsi("App " + std::to_string(1000 + i)),
                 "App");
    std::atomic<int> opened{0};
    // The counter is atomic because every reader thread increments it as it opens a key.
    InterceptingStore store(fixture->Store(), [&](const KeyName&) { ++opened; });
    int openedWhileWaiting = 0;
    ReadRegistrations(store, UninstallSources(fixture->Wow64()),
                      {nullptr,
                       [&](UninstallEntry&&, std::size_t done) {
                           // Only the first entry stalls the taker, for 300 ms, after which it
                           // samples how many keys had been opened meanwhile.
                           if (done != 1) return;
                           std::this_thread::sleep_for(std::chrono::milliseconds(300));
                           openedWhileWaiting = opened;
                       }},
                      3);
    EXPECT_GT(openedWhileWaiting, 0);
    // At least one open during the wait shows the readers did read ahead. Fewer than 300 of the
    // 600 shows they stopped a bounded way ahead.
    EXPECT_LT(openedWhileWaiting, kRegistrations / 2);
    // In the end every registration was opened.
    EXPECT_GE(opened, kRegistrations);
}

// A reading thread that runs out of memory ends the reading; the failure
// comes back to the caller, never past a thread's end.
TEST_P(RegistrationReader, AFailingReaderEndsTheReadingWithItsFailure) {
    for (int i = 0; i < 200; ++i)
        Register(kLocalMachine, MachineView(), Utf16FromAnsi("App " + std::to_string(1000 + i)),
                 "App");
    InterceptingStore store(fixture->Store(), [](const KeyName& name) {
        // The throw happens inside a reader thread on opening App 1150, the 151st of the 200 keys.
        if (name == u"App 1150") throw std::bad_alloc();
    });
    std::size_t taken = 0;
    // The bad_alloc must surface from ReadRegistrations on the calling thread, and the taker must
    // have received fewer than all 200 entries.
    EXPECT_THROW(ReadRegistrations(store, UninstallSources(fixture->Wow64()),
                                   {nullptr, [&](UninstallEntry&&, std::size_t) { ++taken; }}, 3),
                 std::bad_alloc);
    EXPECT_LT(taken, 200u);
}

// The first read asks only for the values the list needs, by name (the
// registry compares names ignoring case); reading the same keys whole later
// gives what a whole read gives, and a key gone meanwhile no values.
TEST_P(RegistrationReader, AFirstReadHoldsTheNamedValuesAndAWholeReadTheRest) {
    for (int i = 0; i < 40; ++i) {
        const std::string name = "App " + std::to_string(1000 + i);
        Register(kLocalMachine, MachineView(), Utf16FromAnsi(name), name);
        fixture->AddString(kLocalMachine, MachineView(), In(kBranch, Utf16FromAnsi(name)),
                           "Publisher", "Publisher " + std::to_string(i));
    }
    const KeyName odd = In(kBranch, u"Odd");
    fixture->AddString(kLocalMachine, MachineView(), odd, "displayname", "lower");
    fixture->AddString(kLocalMachine, MachineView(), odd, "UninstallString", "un.exe");
    // Stored in upper case, yet the requested SystemComponent matches it because value names
    // compare ignoring case.
    fixture->AddValue(kLocalMachine, MachineView(), odd, "SYSTEMCOMPONENT", kRegDword,
                      std::string("\x01\0\0\0", 4));
    fixture->AddString(kLocalMachine, MachineView(), odd, "Huge",
                       std::string(RegistrationValues::kLongestHeldText + 5, 'H'));
    Register(kCurrentUser, RegistryView::kDefault, u"Mine", "Per-user");

    // The last argument to ReadRegistrations names the only values a first read asks for.
    const std::vector<std::string> only = {"DisplayName", "UninstallString", "SystemComponent",
                                           "Huge"};
    std::vector<UninstallEntry> first;
    ReadRegistrations(
        fixture->Store(), UninstallSources(fixture->Wow64()),
        {nullptr, [&](UninstallEntry&& entry, std::size_t) { first.push_back(std::move(entry)); }},
        3, only);
    // 40 App keys, Odd and Mine make 42. Odd sorts after App 1039, so it sits at index 40.
    ASSERT_EQ(first.size(), 42u);
    for (const UninstallEntry& entry : first) EXPECT_FALSE(entry.whole);
    EXPECT_FALSE(first[0].values.Has("Publisher"));
    EXPECT_EQ(ValueOf(first[0], "DisplayName"), "App 1000");
    const UninstallEntry& oddFirst = first[40];
    ASSERT_EQ(oddFirst.keyName, u"Odd");
    // The read asks for DisplayName by name, and the registry ignores case, so the lower-case
    // value is what comes back.
    EXPECT_EQ(ValueOf(oddFirst, "DisplayName"), "lower");
    // The DWORD named in the list is held too and reads back as 1.
    EXPECT_EQ(NumberOf(oddFirst, "SystemComponent"), 1u);
    EXPECT_TRUE(oddFirst.values.AnyCut());
    EXPECT_EQ(ValueOf(oddFirst, "Huge").size(), RegistrationValues::kLongestHeldText);

    std::vector<RegistrationKey> keys;
    // The keys recorded from the first read; ReadWholeRegistrations reads exactly these, in this
    // order.
    for (const UninstallEntry& entry : first) keys.push_back({entry.source, entry.keyName});
    // App 1005 is removed after the first read. The whole re-read still gives it an entry with no
    // values, while a fresh Read no longer lists it.
    fixture->Remove(kLocalMachine, MachineView(), In(kBranch, u"App 1005"));
    const std::vector<UninstallEntry> whole = Read();
    std::vector<UninstallEntry> again;
    ReadWholeRegistrations(fixture->Store(), keys,
                           {nullptr,
                            [&](UninstallEntry&& entry, std::size_t done) {
                                again.push_back(std::move(entry));
                                EXPECT_EQ(done, again.size());
                            }},
                           3);
    ASSERT_EQ(again.size(), keys.size());
    EXPECT_EQ(again[5].values.Count(), 0u);
    // Once that empty entry is erased, the whole re-read must match a fresh full Read entry for
    // entry.
    again.erase(again.begin() + 5);
    ASSERT_EQ(again.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_TRUE(again[i].whole);
        EXPECT_EQ(again[i].keyName, whole[i].keyName) << i;
        EXPECT_EQ(again[i].values, whole[i].values) << i;
    }
    // Read whole, the odd one has no value the listing rule asks for.
    EXPECT_FALSE(IsListable(again[39]));
}

// The reader asks before handing each entry on; told to stop, it hands on no
// more, however many threads read ahead.
TEST_P(RegistrationReader, ReadingStopsWhenTheObserverSaysSo) {
    for (int i = 0; i < 200; ++i)
        Register(kLocalMachine, MachineView(), Utf16FromAnsi("App " + std::to_string(1000 + i)),
                 "App");
    for (const unsigned readers : {1u, 3u}) {
        std::size_t taken = 0;
        ReadRegistrations(
            fixture->Store(), UninstallSources(fixture->Wow64()),
            {nullptr, [&](UninstallEntry&&, std::size_t) { ++taken; }, [&] { return taken == 70; }},
            readers);
        EXPECT_EQ(taken, 70u) << readers;
    }
}

TEST_P(RegistrationReader, NoBranchesMeanNoRegistrations) {
    // Starting at 99 shows that the total is actually written as zero rather than left alone.
    std::size_t total = 99;
    EXPECT_TRUE(Read(fixture->Store(), &total).empty());
    EXPECT_EQ(total, 0u);
}

// With an empty prefix, the native fixtures run under their plain names; the WOW64 list runs under
// a Wow64 prefix.
INSTANTIATE_TEST_SUITE_P(, RegistrationReader, testing::ValuesIn(RegistryFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Wow64, RegistrationReader, testing::ValuesIn(Wow64RegistryFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });
// Wow64RegistryFixtures can be empty, as in the memory-only build, so this suite is allowed to
// have no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegistrationReader);

}  // namespace
