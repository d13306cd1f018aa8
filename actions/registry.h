#pragma once
// Reading and deleting registry keys. The routines run over a small key store
// interface; the Windows registry is one implementation of it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actions/registry_path.h"

// Status codes as the platform gives them: 0 is success.
using RegistryStatus = long;
constexpr RegistryStatus kRegistryOk = 0;

// The operations the routines need of a registry.
class KeyStore {
public:
    using Key = std::uintptr_t;

    struct KeyInfo {
        std::uint32_t longestSubkeyName = 0;  // characters, without terminator
        std::uint32_t longestValueName = 0;   // characters, without terminator
        std::uint32_t longestValueData = 0;   // bytes
    };

    virtual ~KeyStore() = default;
    virtual RegistryStatus Open(RootKey root, const std::string& path, Key& key) = 0;
    virtual void Close(Key key) = 0;
    // The subkey name at `index`, zero-terminated in `name`.
    virtual RegistryStatus EnumKey(Key key, std::uint32_t index, char* name,
                                   std::uint32_t size) = 0;
    virtual RegistryStatus QueryInfo(Key key, KeyInfo& info) = 0;
    // `nameLength` and `dataLength` give the buffer sizes and return the lengths.
    virtual RegistryStatus EnumValue(Key key, std::uint32_t index, char* name,
                                     std::uint32_t& nameLength, std::uint32_t& type,
                                     std::uint8_t* data, std::uint32_t& dataLength) = 0;
    // Deletes the key with all its subkeys and values.
    virtual RegistryStatus DeleteTree(RootKey root, const std::string& path) = 0;
};

// The running system's registry (Windows only).
KeyStore& SystemKeyStore();

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// Subkey names hold up to 255 characters.
constexpr std::uint32_t kKeyNameBufferSize = 256;

// Deletes the key named by a registry path with everything below it. A path
// that names only a root deletes nothing.
bool DeleteRegistryKey(KeyStore& store, const std::string& registryPath);
bool DeleteRegistryKey(const std::string& registryPath);

// Callbacks return true to go on.
using SubkeyVisitor =
    std::function<bool(RootKey root, const std::string& keyPath, const std::string& name)>;
using ValueVisitor =
    std::function<bool(RootKey root, const std::string& keyPath, const char* name,
                       std::uint32_t nameLength, std::uint32_t type, const std::uint8_t* data,
                       std::uint32_t dataLength)>;

// Calls `visit` for each direct subkey of the key, with the key path trimmed
// of spaces and backslashes. A key that cannot be opened has no subkeys.
void EnumerateSubkeys(KeyStore& store, RootKey root, const std::string& keyPath,
                      const SubkeyVisitor& visit);

struct WalkOptions {
    bool recurse = false;
    std::vector<std::uint32_t> acceptedTypes;  // empty: every type
    std::vector<std::string> exclusions;       // key paths holding one of these are skipped
};

// Visits the key's values, then its subkeys (walking into them when asked).
// Returns false when a visitor stopped the walk; a skipped key or one that
// cannot be opened counts as done.
bool WalkKeyValues(KeyStore& store, RootKey root, const std::string& keyPath,
                   const WalkOptions& options, const ValueVisitor& onValue,
                   const SubkeyVisitor& onSubkey);
