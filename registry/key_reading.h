#pragma once
// Reading keys: whether one opens, its subkeys' names and its values.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// One value: its name in the code page, its raw data and the size the
// registry gives it (larger than the data for a value too large to read).
using ValueVisitor = std::function<void(std::string_view name, std::uint32_t type,
                                        std::string_view data, std::uint32_t storedSize)>;

// No value larger than this is read: beyond it a value of a registration is
// no text anyone reads, and reading it would take memory a hostile registry
// could exhaust.
constexpr std::uint32_t kLargestReadValue = 16 * 1024 * 1024;

// Calls `onValue` for each value of the key `path` below `parent`, in the
// registry's order, as many as the key held when it was opened. Each value is
// read whole, however much it grew since its key was measured, unless it is
// larger than `largestValue`: that one comes without its data. A key that
// cannot be opened has no values.
void ReadKeyValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                   const ValueVisitor& onValue, std::uint32_t largestValue = kLargestReadValue);

// The same for only the named values the key has, asked for by name (one call
// each instead of one for every value), in the order of `names`; each comes
// under the name asked for.
void ReadNamedValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                     const std::vector<std::string>& names, const ValueVisitor& onValue,
                     std::uint32_t largestValue = kLargestReadValue);
