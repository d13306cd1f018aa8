#pragma once
// Deleting a key with everything below it, confined to that key.

#include "registry/key_store.h"

// Deletes the subkey `name` of the open key `parent` with all its subkeys and
// values, in the given view. Nothing outside it is touched: registry links
// below it are deleted themselves, never followed, and a subtree that holds a
// name that cannot address exactly one key is left whole. The walk keeps its
// own stack, so no nesting the registry allows can exhaust the thread's.
// Returns kRegistryOk, kRegistryInvalidName when `name` or a name below it
// cannot be addressed, or the first failure the store reports. Links are
// never followed, so the walk cannot go round in a circle; its depth is the
// registry's, whatever that allows (one open key per level).
RegistryStatus DeleteKeyTree(KeyStore& store, KeyStore::Key parent, const KeyName& name,
                             RegistryView view);
