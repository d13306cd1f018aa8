/*
 * Backs the registry-access interface with the Windows registry's ANSI calls. Each method passes
 * the interface's root and key values through as platform key handles and returns the platform's
 * status code as a RegistryStatus. SystemKeyStore hands out one store, built on its first call,
 * and the one-argument DeleteRegistryKey deletes through that store.
 */
#include <windows.h>
#include <shlwapi.h>

#include "actions/registry.h"

namespace {

// Root keys and opened keys are both handles to the platform.
HKEY ToHkey(std::uintptr_t handle) { return reinterpret_cast<HKEY>(handle); }

class Win32KeyStore final : public KeyStore {
public:
    RegistryStatus Open(RootKey root, const std::string& path, Key& key) override {
        HKEY opened = nullptr;
        const LONG status = RegOpenKeyA(ToHkey(root), path.c_str(), &opened);
        key = reinterpret_cast<Key>(opened);
        return status;
    }
    void Close(Key key) override { RegCloseKey(ToHkey(key)); }
    RegistryStatus EnumKey(Key key, std::uint32_t index, char* name, std::uint32_t size) override {
        return RegEnumKeyA(ToHkey(key), index, name, size);
    }
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override {
        DWORD subkeyName = 0, valueName = 0, valueData = 0;
        const LONG status =
            RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, nullptr, &subkeyName,
                             nullptr, nullptr, &valueName, &valueData, nullptr, nullptr);
        // Only a successful query overwrites the caller's info, and then all three longest-length
        // fields at once; on failure it keeps what it held.
        if (status == ERROR_SUCCESS) info = {subkeyName, valueName, valueData};
        return status;
    }
    RegistryStatus EnumValue(Key key, std::uint32_t index, char* name, std::uint32_t& nameLength,
                             std::uint32_t& type, std::uint8_t* data,
                             std::uint32_t& dataLength) override {
        // Both lengths are in-out: each goes in as its buffer's size and comes back as the size
        // the call reported, so callers read the real lengths from the same variables.
        DWORD nameSize = nameLength, valueType = 0, dataSize = dataLength;
        const LONG status = RegEnumValueA(ToHkey(key), index, name, &nameSize, nullptr,
                                          &valueType, data, &dataSize);
        nameLength = nameSize;
        type = valueType;
        dataLength = dataSize;
        return status;
    }
    RegistryStatus DeleteTree(RootKey root, const std::string& path) override {
        // SHDeleteKeyA removes the key with every subkey and value below it.
        return static_cast<RegistryStatus>(SHDeleteKeyA(ToHkey(root), path.c_str()));
    }
};

}  // namespace

KeyStore& SystemKeyStore() {
    static Win32KeyStore store;
    return store;
}

bool DeleteRegistryKey(const std::string& registryPath) {
    return DeleteRegistryKey(SystemKeyStore(), registryPath);
}
