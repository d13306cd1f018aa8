// Builds a small registry of arbitrary names (zeros, backslashes, case
// variants, links), deletes one subkey's tree, and checks that nothing outside
// that subtree changed.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "registry/key_tree_deletion.h"
#include "registry/memory_key_store.h"

namespace {

constexpr RegistryView kView = RegistryView::kDefault;
const KeyName kTop = u"Top";

KeyName ArbitraryName(FuzzedDataProvider& input) {
    // Eight characters: both cases of a letter, a backslash, a zero, a question mark, a non-ASCII
    // one and a space. With two-byte char16_t, sizeof kAlphabet / 2 - 1 is 7, so every one of them
    // can be picked.
    static constexpr char16_t kAlphabet[] = {u'a', u'A', u'b', u'\\', u'\0', u'?', u'\u4e2d', u' '};
    KeyName name;
    // Lengths run from 0 to 4, so the empty name can be drawn too.
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t i = 0; i < length; ++i)
        name += kAlphabet[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kAlphabet / 2 - 1)];
    return name;
}

// Registry names compare ignoring case.
bool SameName(const KeyName& a, const KeyName& b) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    MemoryKeyStore store;
    store.AddKey(kLocalMachine, kView, kTop);
    // made holds only the keys created by path, and these are the only candidates for parents and
    // link targets. Raw subkeys are never added to it.
    std::vector<KeyName> made = {kTop};
    const int keys = input.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < keys; ++i) {
        const KeyName& parent = made[input.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)];
        const KeyName name = ArbitraryName(input);
        // Names that IsAddressableKeyName rejects, and about half of the rest by the fuzzer's
        // choice, are added as raw subkeys of the parent.
        if (input.ConsumeBool() && IsAddressableKeyName(name)) {
            store.AddKey(kLocalMachine, kView, parent + u"\\" + name);
            made.push_back(parent + u"\\" + name);
        } else {
            store.AddRawSubkey(kLocalMachine, kView, parent, name);
        }
    }
    const int links = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < links; ++i) {
        const KeyName& parent = made[input.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)];
        const KeyName& target = made[input.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)];
        const KeyName name = ArbitraryName(input);
        // Unaddressable link names are skipped, so a run may add fewer links than were drawn.
        if (IsAddressableKeyName(name))
            store.AddLink(kLocalMachine, kView, parent + u"\\" + name, target);
    }
    // A key beside Top, outside the listing, which must survive the deletion.
    store.AddString(kLocalMachine, kView, u"Outside", "v", "keep");

    // Every key outside the chosen subtree, by its position below Top.
    // Mostly one of Top's own subkeys, sometimes any name at all.
    const std::vector<KeyName> top = store.SubkeyNames(kLocalMachine, kView, kTop);
    const KeyName target = !top.empty() && input.ConsumeBool()
                               ? top[input.ConsumeIntegralInRange<std::size_t>(0, top.size() - 1)]
                               : ArbitraryName(input);
    // Lists every key below key as its path joined by \x01. ArbitraryName never yields that
    // character, so paths stay distinct even when names hold backslashes or zeros.
    std::function<void(KeyStore::Key, const KeyName&, std::set<KeyName>&, int)> list =
        [&](KeyStore::Key key, const KeyName& path, std::set<KeyName>& out, int depth) {
            // The depth cap stops the recursion through links that point back up the tree.
            if (depth > 12) return;
            for (std::uint32_t index = 0;; ++index) {
                KeyName name;
                if (store.EnumKey(key, index, name) != kRegistryOk) break;
                const KeyName child = path + u'\x01' + name;
                // The target is skipped only at depth 0, compared the way the registry compares
                // names, so deeper keys with the same name are still listed.
                if (depth == 0 && SameName(name, target)) continue;  // the subtree may go
                out.insert(child);
                // Raw names are listed but cannot be opened by name, so their children are not
                // followed.
                if (!IsAddressableKeyName(name)) continue;
                // A key that fails to open is still listed, but without its children.
                const OpenedKey sub(store, key, name, kView, KeyStore::Access::kDelete);
                if (sub) list(sub.Get(), child, out, depth + 1);
            }
        };
    std::set<KeyName> before, after;
    {
        // before and after are both taken through this one handle on Top, with DeleteKeyTree run
        // between them.
        const OpenedKey top(store, kLocalMachine, kTop, kView);
        list(top.Get(), KeyName(), before, 0);
        DeleteKeyTree(store, top.Get(), target, kView);
        list(top.Get(), KeyName(), after, 0);
    }
    // Any key outside the target's subtree that was added, lost or renamed shows up as a
    // difference between the sets.
    if (before != after) std::abort();
    // Outside is not below Top, so the listing never sees it and it is checked on its own.
    if (!store.Exists(kLocalMachine, kView, u"Outside")) std::abort();
    return 0;
}
