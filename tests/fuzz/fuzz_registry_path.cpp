#include <cstdlib>

#include "registry/registry_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    RootKey root = kNoRoot;
    std::string subkey;
    if (SplitRegistryPath(path, root, subkey) && RootKeyName(root).empty()) std::abort();
    if (ParseRootKey(path) != kNoRoot && RootKeyName(ParseRootKey(path)).size() != path.size())
        std::abort();
    // The subkey is a part of the text: never longer, never invented.
    if (subkey.size() > path.size() || (!subkey.empty() && path.find(subkey) == std::string::npos))
        std::abort();
    return 0;
}
