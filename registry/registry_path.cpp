/*
 * Finds a root key's full name by a linear search of a fixed table of the seven predefined roots.
 */
#include "registry/registry_path.h"

namespace {

struct RootName {
    RootKey root;
    const char* name;
};

constexpr RootName kRootNames[] = {
    {kClassesRoot, "HKEY_CLASSES_ROOT"},
    {kCurrentUser, "HKEY_CURRENT_USER"},
    {kLocalMachine, "HKEY_LOCAL_MACHINE"},
    {kUsers, "HKEY_USERS"},
    {kPerformanceData, "HKEY_PERFORMANCE_DATA"},
    {kCurrentConfig, "HKEY_CURRENT_CONFIG"},
    {kDynData, "HKEY_DYN_DATA"},
};

}  // namespace

std::string RootKeyName(RootKey root) {
    for (const RootName& entry : kRootNames)
        if (entry.root == root) return entry.name;
    // Any other value, kNoRoot included, gives an empty string.
    return {};
}
