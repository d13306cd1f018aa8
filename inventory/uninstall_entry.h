#pragma once
// One registered program: a subkey of an Uninstall branch.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/registration_values.h"
#include "inventory/uninstall_source.h"
#include "registry/key_store.h"

// The REG_DWORD values an entry keeps, by name: the size in KiB that
// installers estimate, whether the registration is a part of the system that
// lists of programs hide, and whether Windows Installer installed it.
constexpr const char* kNumberValues[] = {"EstimatedSize", "SystemComponent", "WindowsInstaller"};

class RegistrationNumbers {
public:
    // Keeps the number when its name is one of kNumberValues.
    void Set(std::string_view name, std::uint32_t value);
    std::optional<std::uint32_t> Find(std::string_view name) const;

private:
    std::array<std::optional<std::uint32_t>, std::size(kNumberValues)> numbers_;
};

struct UninstallEntry {
    // The string values (REG_SZ and REG_EXPAND_SZ, whose environment
    // references are expanded before the value is used, never for display).
    RegistrationValues values;
    RegistrationNumbers numbers;
    // Where the registration lives: its branch, and its subkey's exact name,
    // by which it is opened and deleted.
    UninstallSource source;
    KeyName keyName;
    // False when only some values were read (ReadUninstallEntryValues): the
    // others are still in the registry.
    bool whole = true;
};

// Reads the string values and the numbers of the subkey `name` of the open
// branch `branch`; a subkey that cannot be opened gives an entry without
// values. Texts longer than `longestText` keep only their start.
UninstallEntry ReadUninstallEntry(KeyStore& store, KeyStore::Key branch,
                                  const UninstallSource& source, const KeyName& name,
                                  std::size_t longestText = RegistrationValues::kLongestHeldText);
// Reads only the named values of the subkey (names spelled as the registry
// is asked, which compares them ignoring case), for an entry that is not whole.
UninstallEntry ReadUninstallEntryValues(
    KeyStore& store, KeyStore::Key branch, const UninstallSource& source, const KeyName& name,
    const std::vector<std::string>& valueNames,
    std::size_t longestText = RegistrationValues::kLongestHeldText);
// The same for a registration's key that is open already (the key itself,
// named `name` in its branch), so that what is read is what will be acted on.
UninstallEntry ReadOpenUninstallEntry(
    KeyStore& store, KeyStore::Key key, const UninstallSource& source, const KeyName& name,
    std::size_t longestText = RegistrationValues::kLongestHeldText);
// True when the entry has both "DisplayName" and "UninstallString".
bool IsListable(const UninstallEntry& entry);
// The entry's value, or "" when it has none.
std::string ValueOf(const UninstallEntry& entry, std::string_view name);
// The entry's number (one of kNumberValues), or nothing when it has none.
std::optional<std::uint32_t> NumberOf(const UninstallEntry& entry, std::string_view name);
