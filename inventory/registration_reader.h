#pragma once
// Reads the registrations of every source into entries, for the scan.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inventory/uninstall_entry.h"
#include "inventory/uninstall_source.h"
#include "registry/key_store.h"

struct RegistrationObserver {
    // Once, before the first entry: how many subkeys will be read.
    std::function<void(std::size_t total)> onTotal;
    // For each subkey read, in order: its entry and how many were read so far.
    std::function<void(UninstallEntry&& entry, std::size_t done)> onEntry;
    // Asked before each entry is handed on: true ends the reading there.
    std::function<bool()> stopped = nullptr;
};

// Lists the names of every source's subkeys, in source order and the
// registry's order within a source, then reads each into an entry. A source
// that cannot be opened has no registrations; a name that cannot address
// exactly one key is passed over; a subkey gone by the time it is read gives
// an entry without values. With several `readers`, that many threads read
// subkeys at once (the store must allow it): the registry answers several
// callers sooner than one, one call after another. The observer still hears
// of every entry in order, on the calling thread. A failure of a reading
// thread (no memory) ends the reading and is raised again on the calling
// thread. With `onlyValues`, each entry holds only those of its values (and
// is not whole): one call to the registry for each, instead of one for each
// value the key holds.
void ReadRegistrations(KeyStore& store, const std::vector<UninstallSource>& sources,
                       const RegistrationObserver& observer, unsigned readers = 1,
                       const std::vector<std::string>& onlyValues = {});

// A registration's key: its source and its exact name there.
struct RegistrationKey {
    UninstallSource source;
    KeyName name;
};

// Reads the registrations whole, in the order given, as ReadRegistrations
// does; a key that is gone gives an entry without values.
void ReadWholeRegistrations(KeyStore& store, const std::vector<RegistrationKey>& keys,
                            const RegistrationObserver& observer, unsigned readers = 1);

// Reads one registration again, from its source and by its exact name, with
// texts kept up to `longestText`; nothing when its key is gone.
std::optional<UninstallEntry> ReadRegistration(
    KeyStore& store, const UninstallSource& source, const KeyName& name,
    std::size_t longestText = RegistrationValues::kLongestHeldText);
