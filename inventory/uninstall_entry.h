#pragma once
// One registered program: a subkey of an Uninstall branch.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "inventory/icon_location.h"
#include "inventory/uninstall_source.h"
#include "registry/key_store.h"

struct UninstallEntry {
    // String values by name, in byte order of the names, case-sensitive.
    std::map<std::string, std::string> values;
    // The names of the values stored as REG_EXPAND_SZ, whose environment
    // references are expanded before the value is used (never for display).
    std::set<std::string> expandableValues;
    // The numbers (REG_DWORD values) the program reads: kNumberValues.
    std::map<std::string, std::uint32_t> numbers;
    // Where the registration lives: its branch, and its subkey's exact name,
    // by which it is opened and deleted.
    UninstallSource source;
    KeyName keyName;
    // The branch and the subkey's name in the code page, for display.
    std::string keyPath;
    // The icon that stands for the program, found when the entry is listed.
    IconLocation icon;
};

// The REG_DWORD values an entry keeps, by name: the size in KiB that
// installers estimate, whether the registration is a part of the system that
// lists of programs hide, and whether Windows Installer installed it.
constexpr const char* kNumberValues[] = {"EstimatedSize", "SystemComponent", "WindowsInstaller"};

// Reads the string values of the subkey `name` of the open branch `branch`;
// a subkey that cannot be opened gives an entry without values.
UninstallEntry ReadUninstallEntry(KeyStore& store, KeyStore::Key branch,
                                  const UninstallSource& source, const KeyName& name);
// True when the entry has both "DisplayName" and "UninstallString".
bool IsListable(const UninstallEntry& entry);
// The entry's value, or "" when it has none.
const std::string& ValueOf(const UninstallEntry& entry, const std::string& name);
// The entry's number (one of kNumberValues), or nothing when it has none.
std::optional<std::uint32_t> NumberOf(const UninstallEntry& entry, const std::string& name);
