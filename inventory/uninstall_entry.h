#pragma once
// One registered program: a subkey of the machine-wide Uninstall branch.

#include <map>
#include <string>
#include <vector>

#include "actions/registry.h"

constexpr char kUninstallBranch[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct UninstallEntry {
    // String values by name, in byte order of the names, case-sensitive.
    std::map<std::string, std::string> values;
    // The subkey's path below HKEY_LOCAL_MACHINE, without outer backslashes.
    std::string keyPath;
    // The cleaned icon source, set when the entry is listed.
    std::string iconPath;
};

using UninstallEntries = std::vector<UninstallEntry>;

// Reads the string values of a subkey of HKEY_LOCAL_MACHINE; a subkey that
// cannot be opened gives an entry without values.
UninstallEntry ReadUninstallEntry(KeyStore& store, const std::string& keyPath);
// True when the entry has both "DisplayName" and "UninstallString".
bool IsListable(const UninstallEntry& entry);
// The file whose icon stands for the entry: the cleaned "DisplayIcon", or
// else the program named by the cleaned "UninstallString". Lower case,
// macros and environment references left as written.
std::string ResolveIconSource(const UninstallEntry& entry);
