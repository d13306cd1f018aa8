#pragma once
// Reading keys: their subkey names and their values, and the general walker
// over a key's values and (on request) its subkeys.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "registry/key_store.h"

// Whether `path` below `parent` opens for reading in the view.
bool KeyExists(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view);

// Returns true to go on.
using SubkeyNameVisitor = std::function<bool(const KeyName& name)>;

// Calls `visit` with the name of each direct subkey of the open key, in the
// registry's order. A name longer than any legal one is passed over; the
// enumeration ends after the last subkey or at any other failure.
void EnumerateSubkeys(KeyStore& store, KeyStore::Key key, const SubkeyNameVisitor& visit);

// Returns true to go on. `name` is in the code page, `nameLength` bytes long;
// `data` is the value's raw data, `dataLength` bytes.
using ValueVisitor =
    std::function<bool(const std::string& keyPath, const char* name, std::uint32_t nameLength,
                       std::uint32_t type, const std::uint8_t* data, std::uint32_t dataLength)>;
// Returns true to go on. `keyPath` is the subkey's path in the code page.
using SubkeyVisitor = std::function<bool(const std::string& keyPath, const KeyName& name)>;

struct WalkOptions {
    bool recurse = false;
    std::vector<std::uint32_t> acceptedTypes;  // empty: every type
    std::vector<std::string> exclusions;       // key paths holding one of these are skipped
};

// Visits the values of the key `path` below `parent`, then its subkeys
// (walking into them when asked; only names that address exactly one key are
// followed, and no deeper than the registry nests keys). Each value is read
// whole, however much it grew since its key was measured. Returns false when
// a visitor stopped the walk; a skipped key or one that cannot be opened
// counts as done. `keyPath` names the key in what the visitors are told.
bool WalkKeyValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                   const std::string& keyPath, const WalkOptions& options,
                   const ValueVisitor& onValue, const SubkeyVisitor& onSubkey);

// The registry nests keys at most this deep.
constexpr std::size_t kDeepestKeyNesting = 512;
