#include <windows.h>

#include "registry/system_key_store.h"

namespace {

// Not in the headers the build targets: opening a link key itself, and the
// two views of a 64-bit system (ignored by 32-bit systems).
constexpr DWORD kOpenLink = 0x0008;  // REG_OPTION_OPEN_LINK
constexpr REGSAM kView64 = 0x0100;   // KEY_WOW64_64KEY
constexpr REGSAM kView32 = 0x0200;   // KEY_WOW64_32KEY

constexpr REGSAM kReadAccess = KEY_READ;
constexpr REGSAM kDeleteAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;

HKEY ToHkey(KeyStore::Key key) { return reinterpret_cast<HKEY>(key); }

REGSAM ViewFlag(RegistryView view) {
    switch (view) {
        case RegistryView::k32: return kView32;
        case RegistryView::k64: return kView64;
        default: return 0;
    }
}

// Deleting through the key's own handle deletes exactly the key that was
// opened, a link itself included; deleting by name would open the name again
// and follow a link to its target. The native call is in every Windows NT.
class KeyDeleter {
public:
    KeyDeleter() {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        deleteKey_ = reinterpret_cast<DeleteKeyCall>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDeleteKey")));
        toError_ = reinterpret_cast<ToErrorCall>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlNtStatusToDosError")));
    }
    RegistryStatus Delete(HKEY key) const {
        if (!deleteKey_ || !toError_) return ERROR_CALL_NOT_IMPLEMENTED;
        const LONG status = deleteKey_(key);
        return status == 0 ? kRegistryOk : static_cast<RegistryStatus>(toError_(status));
    }

private:
    using DeleteKeyCall = LONG(WINAPI*)(HANDLE);
    using ToErrorCall = ULONG(WINAPI*)(LONG);
    DeleteKeyCall deleteKey_ = nullptr;
    ToErrorCall toError_ = nullptr;
};

class Win32KeyStore final : public KeyStore {
public:
    RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view, Access access,
                           Key& key) override {
        const bool forDeletion = access == Access::kDelete;
        HKEY opened = nullptr;
        const LONG status =
            RegOpenKeyExW(ToHkey(parent), reinterpret_cast<const wchar_t*>(path.c_str()),
                          forDeletion ? kOpenLink : 0,
                          (forDeletion ? kDeleteAccess : kReadAccess) | ViewFlag(view), &opened);
        key = reinterpret_cast<Key>(opened);
        return status;
    }
    void CloseKey(Key key) override { RegCloseKey(ToHkey(key)); }
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override {
        DWORD subkeys = 0, subkeyName = 0, values = 0, valueName = 0, valueData = 0;
        const LONG status =
            RegQueryInfoKeyA(ToHkey(key), nullptr, nullptr, nullptr, &subkeys, &subkeyName, nullptr,
                             &values, &valueName, &valueData, nullptr, nullptr);
        if (status == ERROR_SUCCESS) info = {subkeys, values, subkeyName, valueName, valueData};
        return status;
    }
    RegistryStatus EnumKey(Key key, std::uint32_t index, KeyName& name) override {
        // One more than the longest legal name, for the terminator.
        wchar_t buffer[kLongestKeyName + 1];
        DWORD length = kLongestKeyName + 1;
        const LONG status =
            RegEnumKeyExW(ToHkey(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) return status;
        // The length the registry reports, not the text's: a name may hold zeros.
        name.assign(reinterpret_cast<const char16_t*>(buffer), length);
        return kRegistryOk;
    }
    RegistryStatus EnumValue(Key key, std::uint32_t index, char* name, std::uint32_t& nameSize,
                             std::uint32_t& type, std::uint8_t* data,
                             std::uint32_t& dataSize) override {
        DWORD nameLength = nameSize, valueType = 0, dataLength = dataSize;
        const LONG status = RegEnumValueA(ToHkey(key), index, name, &nameLength, nullptr,
                                          &valueType, data, &dataLength);
        nameSize = nameLength;
        type = valueType;
        dataSize = dataLength;
        return status;
    }
    RegistryStatus QueryValue(Key key, const char* name, std::uint32_t& type, std::uint8_t* data,
                              std::uint32_t& dataSize) override {
        DWORD valueType = 0, dataLength = dataSize;
        const LONG status =
            RegQueryValueExA(ToHkey(key), name, nullptr, &valueType, data, &dataLength);
        type = valueType;
        dataSize = dataLength;
        return status;
    }
    RegistryStatus DeleteKey(Key key) override { return deleter_.Delete(ToHkey(key)); }

private:
    KeyDeleter deleter_;
};

}  // namespace

KeyStore& SystemKeyStore() {
    static Win32KeyStore store;
    return store;
}
