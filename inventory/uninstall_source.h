#pragma once
// Where Windows registers installed programs: the Uninstall branch of the
// machine (in each registry view of a 64-bit system) and of the current user.

#include <string>
#include <vector>

#include "registry/key_store.h"

constexpr char kUninstallBranch[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char16_t kUninstallBranchName[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct UninstallSource {
    RootKey root = kLocalMachine;
    RegistryView view = RegistryView::kDefault;

    bool operator==(const UninstallSource& other) const {
        return root == other.root && view == other.view;
    }
};

// The sources in the order their registrations are listed: under WOW64 the
// machine's 64-bit view, then its 32-bit view; without, the machine's one
// view (asking a 32-bit system for both views would read it twice); then the
// current user's, read once (it is one key in both views).
std::vector<UninstallSource> UninstallSources(bool wow64);

// The registration's key as the registry editor shows it. A 64-bit system's
// editor is a 64-bit program: it shows the machine's 32-bit view below
// SOFTWARE\WOW6432Node.
std::string EditorKeyPath(const UninstallSource& source, bool wow64, const std::string& keyName);
