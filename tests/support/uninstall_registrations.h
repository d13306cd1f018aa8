#pragma once
// The Uninstall branches as the fixture of a test or of the benchmark:
// registrations written into the branch and view of their source, with values
// spelled in the code page as the program reads them and key names given as
// text or exactly (zeros included), listed back, and cleared by exact name
// without following registry links.

#include <windows.h>

#include <string>
#include <vector>

#include "registry/unique_reg_key.h"
#include "tests/support/registry_fixture.h"

// The branch below its root, spelled here rather than taken from the program,
// so that a program that reads elsewhere fails its tests.
constexpr char kUninstallBranchPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring& WideUninstallBranchPath();

// Where registrations live: the machine's branch in its 64-bit view (on a
// 64-bit system only) and in its 32-bit view (the one view of a 32-bit system,
// and the one a 32-bit program opens by default), and the current user's
// branch.
enum class Source { kMachine64, kMachine32, kUser };

// "Machine64", "Machine32", "User": for test names and messages.
const char* SourceName(Source source);
// The sources this system has, in the order the program lists them.
std::vector<Source> SystemSources();
HKEY SourceRoot(Source source);
// The view its branch is written and read in.
registry_fixture::View SourceView(Source source);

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
// What a listed registration holds: its display name and its uninstall
// command, then `extra`.
std::vector<RegistryValue> RegistrationValues(const std::string& displayName,
                                              const std::string& command,
                                              const std::vector<RegistryValue>& extra = {});

// Opens the source's branch, creating it when it is missing.
UniqueRegKey OpenUninstallBranch(Source source = Source::kMachine32);
// Writes the values into an open key; strings with their terminator, as the
// system's own writers store them. False at the first value that fails.
bool WriteValues(HKEY key, const std::vector<RegistryValue>& values);

// Creates the subkey of the source's branch, a relative path of names in the
// code page (it may name a deeper key), and writes the values; true on
// success.
bool WriteUninstallKey(const std::string& subkey, const std::vector<RegistryValue>& values,
                       Source source = Source::kMachine32);
// The same for the direct subkey named exactly `name`, which may hold zeros
// or characters the code page cannot spell.
bool WriteUninstallKey(const std::wstring& name, const std::vector<RegistryValue>& values,
                       Source source = Source::kMachine32);
// A listed registration: WriteUninstallKey with RegistrationValues.
bool WriteRegistration(const std::string& subkey, const std::string& displayName,
                       const std::string& command, const std::vector<RegistryValue>& extra = {});

// The exact names of the branch's direct subkeys, in the registry's order.
std::vector<std::wstring> UninstallKeyNames(Source source = Source::kMachine32);
// The same names as the code page spells them.
std::vector<std::string> UninstallSubkeys(Source source = Source::kMachine32);

// Empties the source's branch (creating it when it is missing): every subkey
// by its exact name with everything below it, registry links deleted as
// themselves and never followed, and the branch's own values. True when the
// branch holds nothing afterwards.
bool ClearUninstallBranch(Source source = Source::kMachine32);
