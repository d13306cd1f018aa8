/*
 * Lists the registry branches where programs are registered, and spells a registration's key as
 * the registry editor shows it.
 */
#include "inventory/uninstall_source.h"

namespace {
constexpr char kWow64Branch[] =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char kUserBranch[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
}  // namespace

std::vector<UninstallSource> UninstallSources(bool wow64) {
    if (!wow64)
        return {{kLocalMachine, RegistryView::kDefault}, {kCurrentUser, RegistryView::kDefault}};
    return {{kLocalMachine, RegistryView::k64},
            {kLocalMachine, RegistryView::k32},
            {kCurrentUser, RegistryView::kDefault}};
}

std::string EditorKeyPath(const UninstallSource& source, bool wow64, const std::string& keyName) {
    // The current user's branch is chosen first; under WOW64 any machine source outside the 64-bit
    // view, k32 or kDefault, maps to the WOW6432Node branch.
    const char* branch = kUninstallBranch;
    if (source.root == kCurrentUser)
        branch = kUserBranch;
    else if (wow64 && source.view != RegistryView::k64)
        branch = kWow64Branch;
    return RootKeyName(source.root) + "\\" + branch + "\\" + keyName;
}
