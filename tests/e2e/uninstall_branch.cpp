/*
 * Opens the machine's Uninstall branch, creating it when it is missing, lists and deletes its
 * subkeys, and writes subkeys from RegistryValue tables built by the typed helpers. Each public
 * function reopens the branch through OpenBranch, and UniqueRegKey closes it on every return.
 * ClearUninstallBranch collects all names through UninstallSubkeys before deleting anything, then
 * lists again to decide its result.
 */
#include "tests/e2e/uninstall_branch.h"

#include <shlwapi.h>

#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"

namespace {

// Gives an empty UniqueRegKey when the key can be neither opened nor created, and every caller
// tests for that before use.
UniqueRegKey OpenBranch() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallBranch, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return {};
    return UniqueRegKey(key);
}

}  // namespace

std::vector<std::string> UninstallSubkeys() {
    std::vector<std::string> names;
    UniqueRegKey branch = OpenBranch();
    if (!branch) return names;
    // Room for MAX_PATH characters plus the terminator. The loop stops at the first failing
    // RegEnumKeyA, which is ERROR_NO_MORE_ITEMS after the last subkey but also a name too long for
    // the buffer.
    char name[MAX_PATH + 1];
    for (DWORD index = 0; RegEnumKeyA(branch.get(), index, name, sizeof name) == ERROR_SUCCESS;
         ++index)
        names.push_back(name);
    return names;
}

bool ClearUninstallBranch() {
    UniqueRegKey branch = OpenBranch();
    if (!branch) return false;
    // Deleting while enumerating shifts the indices: collect first.
    for (const std::string& name : UninstallSubkeys()) SHDeleteKeyA(branch.get(), name.c_str());
    // The result comes from a fresh listing, so any subkey that SHDeleteKeyA failed to remove
    // makes it false.
    return UninstallSubkeys().empty();
}

RegistryValue StringValue(const std::string& name, const std::string& text) {
    return {name, REG_SZ, text};
}

RegistryValue ExpandValue(const std::string& name, const std::string& text) {
    return {name, REG_EXPAND_SZ, text};
}

RegistryValue DwordValue(const std::string& name, DWORD number) {
    // The DWORD's own four bytes in memory order; on little-endian Windows, 1 becomes 01 00 00 00.
    return {name, REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

RegistryValue BinaryValue(const std::string& name, const std::string& bytes) {
    return {name, REG_BINARY, bytes};
}

RegistryValue MultiStringValue(const std::string& name, const std::vector<std::string>& texts) {
    std::string data;
    for (const std::string& text : texts) data += text + '\0';
    // Each text is followed by its terminator, and one more terminator ends the list. So {"a","b"}
    // gives a\0b\0\0, and an empty list gives a single \0.
    return {name, REG_MULTI_SZ, data + '\0'};
}

bool WriteUninstallKey(const std::string& subkey, const std::vector<RegistryValue>& values) {
    UniqueRegKey branch = OpenBranch();
    HKEY created = nullptr;
    if (!branch || RegCreateKeyExA(branch.get(), subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                   nullptr, &created, nullptr) != ERROR_SUCCESS)
        return false;
    // The created key is handed over here so that it closes on every return, including a failed
    // value.
    UniqueRegKey key(created);
    for (const RegistryValue& value : values) {
        // Only REG_SZ and REG_EXPAND_SZ get a terminator added. Multi-strings already carry
        // theirs, and other types are written byte for byte.
        const bool text = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
        // Strings are stored with their terminator, as the system's own writers do.
        const std::string data = text ? value.data + '\0' : value.data;
        // The first value that fails stops the loop, and the values already written stay in the
        // key.
        if (RegSetValueExA(key.get(), value.name.c_str(), 0, value.type,
                           reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
            return false;
    }
    return true;
}
