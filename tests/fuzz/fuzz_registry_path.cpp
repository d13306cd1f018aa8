#include <cstdlib>

#include "actions/registry.h"
#include "tests/logic/memory_key_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    RootKey root = kNoRoot;
    std::string subkey;
    if (SplitRegistryPath(path, root, subkey) && RootKeyName(root).empty()) std::abort();
    if (ParseRootKey(path) != kNoRoot && RootKeyName(ParseRootKey(path)).size() != path.size())
        std::abort();

    // A deletion always names a subkey below a root.
    MemoryKeyStore store;
    if (DeleteRegistryKey(store, path) || store.deleteCalls > 0) {
        if (!SplitRegistryPath(path, root, subkey) || subkey.empty()) std::abort();
    }
    return 0;
}
