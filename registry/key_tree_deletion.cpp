#include "registry/key_tree_deletion.h"

#include <functional>
#include <vector>

namespace {

// One open key of the walk and the names of its subkeys still to visit.
struct Level {
    OpenedKey key;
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

// Visits every key of the subtree, each after all the keys below it, with an
// explicit stack. `onLeave` gets each open key last; a failure ends the walk.
RegistryStatus WalkTree(KeyStore& store, KeyStore::Key parent, const KeyName& name,
                        RegistryView view,
                        const std::function<RegistryStatus(KeyStore::Key)>& onLeave) {
    std::vector<Level> levels;
    auto enter = [&](KeyStore::Key above, const KeyName& below) {
        Level level{OpenedKey(store, above, below, view, KeyStore::Access::kDelete), {}, 0};
        if (!level.key) return level.key.Status();
        const RegistryStatus listed = ListSubkeys(store, level.key.Get(), level.subkeys);
        if (listed != kRegistryOk) return listed;
        levels.push_back(std::move(level));
        return kRegistryOk;
    };

    RegistryStatus status = enter(parent, name);
    while (status == kRegistryOk && !levels.empty()) {
        Level& level = levels.back();
        if (level.next < level.subkeys.size()) {
            const KeyName subkey = level.subkeys[level.next++];
            status = enter(level.key.Get(), subkey);
        } else {
            status = onLeave(level.key.Get());
            levels.pop_back();
        }
    }
    return status;
}

}  // namespace

RegistryStatus DeleteKeyTree(KeyStore& store, KeyStore::Key parent, const KeyName& name,
                             RegistryView view) {
    if (!IsAddressableKeyName(name)) return kRegistryInvalidName;
    // A first walk only looks, so that a subtree that cannot be deleted whole
    // is not deleted in part.
    const RegistryStatus surveyed =
        WalkTree(store, parent, name, view, [](KeyStore::Key) { return kRegistryOk; });
    if (surveyed != kRegistryOk) return surveyed;
    return WalkTree(store, parent, name, view,
                    [&store](KeyStore::Key key) { return store.DeleteKey(key); });
}
