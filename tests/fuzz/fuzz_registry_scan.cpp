// Builds a whole registry in memory from the input (the Uninstall branch of
// every source of a 32-bit or a 64-bit system, or none; subkeys with any name,
// zeros, backslashes, case variants and overlong ones included; values of
// every type and size; deep keys; registrations that are links to other
// registrations, to keys elsewhere in their tree or to their branch), reads it
// as a scan does with one to
// three reading threads, and checks what comes back against what was built:
// every addressable subkey of every source, in source order and the
// registry's order, each with exactly its string values (those of the key a
// link leads to), and nothing else.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "inventory/registration_reader.h"
#include "inventory/registration_values.h"
#include "registry/memory_key_store.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

const KeyName kBranch = kUninstallBranchName;
const KeyName kElsewhere = u"SOFTWARE\\Elsewhere";

// A key as the store files it: the tree it is in (the store keeps the
// machine's two views of a 64-bit system apart, the user's branch once) and
// its path, its letters folded as registry names compare.
using KeyId = std::tuple<RootKey, int, KeyName>;

int TreeOf(RootKey root, RegistryView view, bool wow64) {
    if (!wow64 || root != kLocalMachine) return 0;
    return view == RegistryView::k64 ? 2 : 1;
}

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

KeyName Folded(KeyName name) {
    for (char16_t& c : name) c = Fold(c);
    return name;
}

// What the reader may address: the same rule written again, independently.
bool Addressable(const KeyName& name) {
    if (name.empty() || name.size() > 255) return false;
    for (const char16_t c : name)
        if (c == u'\\' || c == u'\0') return false;
    return true;
}

struct ModelValue {
    std::string name;
    std::uint32_t type;
    std::string data;
};

// The registry as built: each addressable key's values, as the store keeps
// them (a later value of the same name, ignoring case, replaces the data and
// keeps the first spelling), and each link's target.
struct Model {
    std::map<KeyId, std::vector<ModelValue>> values;
    std::map<KeyId, KeyId> links;

    void AddValue(const KeyId& key, const ModelValue& value) {
        auto& list = values[key];
        for (ModelValue& existing : list) {
            const std::string& a = existing.name;
            const std::string& b = value.name;
            bool same = a.size() == b.size();
            for (std::size_t i = 0; same && i < a.size(); ++i)
                same = Fold(static_cast<unsigned char>(a[i])) ==
                       Fold(static_cast<unsigned char>(b[i]));
            if (same) {
                existing.type = value.type;
                existing.data = value.data;
                return;
            }
        }
        list.push_back(value);
    }
};

// Pieces of names: letters in both cases, the characters no text can carry or
// that make a name a path, one the code page cannot spell, a blank.
KeyName ArbitraryName(FuzzedDataProvider& input) {
    static constexpr char16_t kAlphabet[] = {u'a',  u'A', u'b',      u'B', u'\\',
                                             u'\0', u'?', u'\u4e2d', u' ', u'.'};
    constexpr std::size_t kLetters = sizeof kAlphabet / sizeof kAlphabet[0];
    // Now and then longer than any legal name.
    if (input.ConsumeIntegralInRange(0, 31) == 0)
        return KeyName(input.ConsumeIntegralInRange<std::size_t>(250, 300), u'x');
    KeyName name;
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 5);
    for (std::size_t i = 0; i < length; ++i)
        name += kAlphabet[input.ConsumeIntegralInRange<std::size_t>(0, kLetters - 1)];
    return name;
}

std::string FoldedAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string ArbitraryValueName(FuzzedDataProvider& input) {
    // Case variants of the names the program reads, the default value's
    // empty name, one holding a zero and one outside ASCII.
    static const std::string kNames[] = {
        "DisplayName", "UninstallString", "displayname",         "DisplayIcon", "",
        "Z",           "\334ber",         std::string("a\0b", 3)};
    constexpr std::size_t kCount = sizeof kNames / sizeof kNames[0];
    const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, kCount);
    return pick == kCount ? input.ConsumeRandomLengthString(8) : kNames[pick];
}

std::string ArbitraryData(FuzzedDataProvider& input) {
    // Mostly short; now and then across a 64 KiB buffer or far beyond it.
    std::size_t size = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    switch (input.ConsumeIntegralInRange(0, 31)) {
        case 0: size = input.ConsumeIntegralInRange<std::size_t>(65530, 65542); break;
        case 1: size = input.ConsumeIntegralInRange<std::size_t>(0, 140000); break;
        default: break;
    }
    const std::string pattern = input.ConsumeRandomLengthString(6);
    std::string data(size, 'x');
    for (std::size_t i = 0; i < size && !pattern.empty(); ++i)
        data[i] = pattern[i % pattern.size()];
    // A string that ends in its terminator, as the system's writers store one.
    if (size > 0 && input.ConsumeBool()) data.back() = '\0';
    return data;
}

std::uint32_t ArbitraryType(FuzzedDataProvider& input) {
    static constexpr std::uint32_t kTypes[] = {kRegSz,    kRegSz,    kRegExpandSz, kRegBinary,
                                               kRegDword, kRegLink,  kRegMultiSz,  0,
                                               11,        0xFFFFFFFF};
    return kTypes[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kTypes / 4 - 1)];
}

struct Location {
    RootKey root;
    RegistryView view;
};

struct Entry {
    UninstallSource source;
    KeyName keyName;
    std::map<std::string, std::string> values;
    std::set<std::string> expandable;
    std::set<std::string> cut;

    bool operator==(const Entry& other) const {
        return source == other.source && keyName == other.keyName && values == other.values &&
               expandable == other.expandable && cut == other.cut;
    }
};

std::vector<Entry> Scan(MemoryKeyStore& store, const std::vector<UninstallSource>& sources,
                        unsigned readers) {
    std::vector<Entry> entries;
    std::size_t totals = 0, total = 0;
    RegistrationObserver observer;
    observer.onTotal = [&](std::size_t count) {
        Require(entries.empty());
        ++totals;
        total = count;
    };
    observer.onEntry = [&](UninstallEntry&& entry, std::size_t done) {
        Require(totals == 1 && done == entries.size() + 1 && done <= total);
        Entry seen{entry.source, entry.keyName, {}, {}, {}};
        for (const RegistrationValues::Value value : entry.values) {
            // Each name once, in byte order.
            Require(seen.values.empty() || seen.values.rbegin()->first < value.name);
            seen.values.emplace(value.name, value.text);
            if (value.expandable) seen.expandable.emplace(value.name);
            if (value.cut) seen.cut.emplace(value.name);
        }
        entries.push_back(std::move(seen));
    };
    ReadRegistrations(store, sources, observer, readers);
    Require(totals == 1 && entries.size() == total);
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool wow64 = input.ConsumeBool();
    MemoryKeyStore store(wow64);
    const std::vector<UninstallSource> sources = UninstallSources(wow64);
    Model model;
    const auto id = [wow64](const Location& at, const KeyName& path) {
        return KeyId{at.root, TreeOf(at.root, at.view, wow64), Folded(path)};
    };

    // Keys that may get values, subkeys, or be a link's target: addressable
    // paths that are no link.
    std::vector<std::pair<Location, KeyName>> keys;
    std::vector<Location> branches;
    for (const UninstallSource& source : sources) {
        const Location at{source.root, source.view};
        keys.push_back({at, kElsewhere});
        store.AddKey(at.root, at.view, kElsewhere);
        // Mostly there; a source without its branch has no registrations.
        if (input.ConsumeIntegralInRange(0, 7) == 0) continue;
        store.AddKey(at.root, at.view, kBranch);
        branches.push_back(at);
        keys.push_back({at, kBranch});
    }
    const auto anyKey = [&]() -> const std::pair<Location, KeyName>& {
        return keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    };
    // The branches' subkey names, folded: the registry holds each name once,
    // whatever its case.
    std::map<std::pair<RootKey, int>, std::set<KeyName>> branchNames;
    const auto takeName = [&](const Location& at, const KeyName& name) {
        return branchNames[{at.root, TreeOf(at.root, at.view, wow64)}].insert(Folded(name)).second;
    };

    const int operations = input.ConsumeIntegralInRange(0, 160);
    for (int i = 0; i < operations && input.remaining_bytes() > 0; ++i) {
        switch (input.ConsumeIntegralInRange(0, 6)) {
            case 0:
            case 1: {  // a registration, its name whatever it is
                if (branches.empty()) break;
                const Location at =
                    branches[input.ConsumeIntegralInRange<std::size_t>(0, branches.size() - 1)];
                const KeyName name = ArbitraryName(input);
                if (!takeName(at, name)) break;
                store.AddRawSubkey(at.root, at.view, kBranch, name);
                if (Addressable(name)) keys.push_back({at, kBranch + u"\\" + name});
                break;
            }
            case 2:
            case 3: {  // a value of any type and size
                const auto& [at, path] = anyKey();
                const ModelValue value{ArbitraryValueName(input), ArbitraryType(input),
                                       ArbitraryData(input)};
                store.AddValue(at.root, at.view, path, value.name, value.type, value.data);
                model.AddValue(id(at, path), value);
                break;
            }
            case 4: {  // a chain of keys below a key
                const auto [at, path] = anyKey();
                const int depth = input.ConsumeIntegralInRange(1, 40);
                KeyName below = path;
                for (int level = 0; level < depth; ++level) below += u"\\L";
                store.AddKey(at.root, at.view, below);
                keys.push_back({at, below});
                break;
            }
            case 5: {  // many registrations at once, named and valued by number
                if (branches.empty()) break;
                const Location at =
                    branches[input.ConsumeIntegralInRange<std::size_t>(0, branches.size() - 1)];
                // Past one reading thread's share of 32, now and then.
                const int count = input.ConsumeIntegralInRange(1, 48);
                const KeyName prefix = ArbitraryName(input);
                for (int n = 0; n < count; ++n) {
                    std::u16string number;
                    for (const char c : std::to_string(n)) number += static_cast<char16_t>(c);
                    const KeyName name = prefix + u"R" + number;
                    if (!takeName(at, name)) continue;
                    store.AddRawSubkey(at.root, at.view, kBranch, name);
                    if (!Addressable(name)) continue;
                    const KeyName path = kBranch + u"\\" + name;
                    keys.push_back({at, path});
                    const ModelValue value{"DisplayName", kRegSz, "Program " + std::to_string(n)};
                    store.AddValue(at.root, at.view, path, value.name, value.type, value.data);
                    model.AddValue(id(at, path), value);
                }
                break;
            }
            default: {  // a registration that is a link to another key of its tree
                if (branches.empty()) break;
                const Location at =
                    branches[input.ConsumeIntegralInRange<std::size_t>(0, branches.size() - 1)];
                const KeyName name = ArbitraryName(input);
                if (!Addressable(name) || !takeName(at, name)) break;
                std::vector<KeyName> targets;
                for (const auto& [where, path] : keys)
                    if (TreeOf(where.root, where.view, wow64) == TreeOf(at.root, at.view, wow64) &&
                        where.root == at.root)
                        targets.push_back(path);
                const KeyName& target =
                    targets[input.ConsumeIntegralInRange<std::size_t>(0, targets.size() - 1)];
                store.AddLink(at.root, at.view, kBranch + u"\\" + name, target);
                model.links[id(at, kBranch + u"\\" + name)] = id(at, target);
                break;
            }
        }
    }

    // What a scan must give: every addressable subkey of every source that
    // has its branch, in order, with the string values of the key it leads to.
    std::vector<Entry> expected;
    for (const UninstallSource& source : sources) {
        const Location at{source.root, source.view};
        if (!store.Exists(at.root, at.view, kBranch)) continue;
        for (const KeyName& name : store.SubkeyNames(at.root, at.view, kBranch)) {
            if (!Addressable(name)) continue;
            Entry entry{source, name, {}, {}, {}};
            KeyId key = id(at, kBranch + u"\\" + name);
            const auto link = model.links.find(key);
            if (link != model.links.end()) key = link->second;
            for (const ModelValue& value : model.values[key]) {
                if (value.type != kRegSz && value.type != kRegExpandSz) continue;
                const std::string text = value.data.substr(0, value.data.find('\0'));
                entry.values[value.name] = text.substr(0, RegistrationValues::kLongestHeldText);
                if (value.type == kRegExpandSz) entry.expandable.insert(value.name);
                if (text.size() > RegistrationValues::kLongestHeldText)
                    entry.cut.insert(value.name);
            }
            expected.push_back(std::move(entry));
        }
    }

    for (const unsigned readers : {1u, 2u, 3u}) Require(Scan(store, sources, readers) == expected);

    // A first read of some values by name: the same keys in the same order,
    // each value the one whose name matches ignoring case; reading those keys
    // whole again gives the whole scan.
    const std::vector<std::string> asked = {"DisplayIcon", "DisplayName", "UninstallString"};
    std::vector<RegistrationKey> firstKeys;
    ReadRegistrations(
        store, sources,
        {nullptr,
         [&](UninstallEntry&& entry, std::size_t done) {
             Require(done <= expected.size() && !entry.whole);
             const Entry& whole = expected[done - 1];
             Require(entry.source == whole.source && entry.keyName == whole.keyName);
             for (const std::string& name : asked) {
                 std::optional<std::string> text;
                 for (const auto& [wholeName, wholeText] : whole.values)
                     if (FoldedAscii(wholeName) == FoldedAscii(name)) text = wholeText;
                 const auto found = entry.values.Find(name);
                 Require(found.has_value() == text.has_value() && (!text || *found == *text));
             }
             firstKeys.push_back({entry.source, entry.keyName});
         }},
        3, asked);
    Require(firstKeys.size() == expected.size());
    std::vector<Entry> again;
    ReadWholeRegistrations(store, firstKeys,
                           {nullptr,
                            [&](UninstallEntry&& entry, std::size_t) {
                                Entry seen{entry.source, entry.keyName, {}, {}, {}};
                                for (const RegistrationValues::Value value : entry.values) {
                                    seen.values.emplace(value.name, value.text);
                                    if (value.expandable) seen.expandable.emplace(value.name);
                                    if (value.cut) seen.cut.emplace(value.name);
                                }
                                again.push_back(std::move(seen));
                            }},
                           2);
    Require(again == expected);
    return 0;
}
