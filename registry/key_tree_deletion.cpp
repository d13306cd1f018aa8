#include "registry/key_tree_deletion.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

// One key of the walk (open; owned unless it is the walk's top) and the
// names of its subkeys still to visit.
struct Level {
    std::optional<OpenedKey> owned;
    KeyStore::Key key;
    std::vector<KeyName> subkeys;
    std::size_t next = 0;
};

// Lists the subkeys of an open key; fails when one of them cannot be addressed.
RegistryStatus ListSubkeys(KeyStore& store, KeyStore::Key key, std::vector<KeyName>& names) {
    names.clear();
    KeyName name;
    for (std::uint32_t index = 0;; ++index) {
        const RegistryStatus status = store.EnumKey(key, index, name);
        if (status == kRegistryNoMoreItems) return kRegistryOk;
        if (status == kRegistryMoreData) return kRegistryInvalidName;
        if (status != kRegistryOk) return status;
        if (!IsAddressableKeyName(name)) return kRegistryInvalidName;
        names.push_back(name);
    }
}

// Visits every key of the subtree of `top`, each after all the keys below
// it, with an explicit stack. `onLeave` gets each open key last; a failure
// ends the walk.
RegistryStatus WalkTree(KeyStore& store, KeyStore::Key top, RegistryView view,
                        const std::function<RegistryStatus(KeyStore::Key)>& onLeave) {
    std::vector<Level> levels;
    Level first{std::nullopt, top, {}, 0};
    RegistryStatus status = ListSubkeys(store, top, first.subkeys);
    if (status != kRegistryOk) return status;
    levels.push_back(std::move(first));
    while (status == kRegistryOk && !levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.subkeys.size()) {
            const KeyName subkey = level.subkeys[level.next++];
            Level below;
            below.owned.emplace(store, level.key, subkey, view, KeyStore::Access::kDelete);
            if (!*below.owned) {
                status = below.owned->Status();
                break;
            }
            below.key = below.owned->Get();
            status = ListSubkeys(store, below.key, below.subkeys);
            if (status == kRegistryOk) levels.push_back(std::move(below));
        } else {
            status = onLeave(level.key);
            levels.pop_back();
        }
    }
    return status;
}

}  // namespace

RegistryStatus DeleteOpenKeyTree(KeyStore& store, KeyStore::Key key, RegistryView view) {
    const auto look = [](KeyStore::Key) { return kRegistryOk; };
    RegistryStatus surveyed = WalkTree(store, key, view, look);
    // A subkey gone between being listed and being opened: once more, from
    // the top, with the tree as it is now.
    if (surveyed == kRegistryNotFound) surveyed = WalkTree(store, key, view, look);
    if (surveyed != kRegistryOk) return surveyed;
    return WalkTree(store, key, view,
                    [&store](KeyStore::Key each) { return store.DeleteKey(each); });
}

RegistryStatus DeleteKeyTree(KeyStore& store, KeyStore::Key parent, const KeyName& name,
                             RegistryView view) {
    if (!IsAddressableKeyName(name)) return kRegistryInvalidName;
    const OpenedKey key(store, parent, name, view, KeyStore::Access::kDelete);
    if (!key) return key.Status();
    return DeleteOpenKeyTree(store, key.Get(), view);
}
