#pragma once
// The machine's Uninstall branch as a scenario's fixture: emptied, then filled
// from a table of keys and values (REGEDIT4 files go through the registry
// editor, tests/wine/wine_test_support.h).

#include <windows.h>

#include <string>
#include <vector>

#include "inventory/uninstall_source.h"

// Deletes every subkey of the branch (creating the branch if it is missing);
// true when the branch is empty afterwards.
bool ClearUninstallBranch();

// The branch's direct subkeys in the registry's enumeration order.
std::vector<std::string> UninstallSubkeys();

// One registry value as it is written: its type and raw data.
struct RegistryValue {
    std::string name;
    DWORD type = REG_SZ;
    std::string data;  // a string's text without its terminator, or raw bytes
};
RegistryValue StringValue(const std::string& name, const std::string& text);
RegistryValue ExpandValue(const std::string& name, const std::string& text);
RegistryValue DwordValue(const std::string& name, DWORD number);
RegistryValue BinaryValue(const std::string& name, const std::string& bytes);
RegistryValue MultiStringValue(const std::string& name, const std::vector<std::string>& texts);

// Creates a subkey of the branch (a relative path may name a deeper key)
// holding exactly these values; true on success.
bool WriteUninstallKey(const std::string& subkey, const std::vector<RegistryValue>& values);
