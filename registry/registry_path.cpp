#include "registry/registry_path.h"

#include "text/ansi_text.h"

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
    return {};
}

RootKey ParseRootKey(const std::string& text) {
    const std::string upper = ToUpperAnsi(text);
    for (const RootName& entry : kRootNames)
        if (upper == entry.name) return entry.root;
    return kNoRoot;
}

bool SplitRegistryPath(const std::string& path, RootKey& root, std::string& subkey) {
    const std::string trimmed = TrimChars(path, "\\");
    const auto slash = trimmed.find('\\');
    root = ParseRootKey(trimmed.substr(0, slash));
    subkey = slash == std::string::npos ? std::string() : trimmed.substr(slash + 1);
    return root != kNoRoot;
}
