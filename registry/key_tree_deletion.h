#pragma once
// Deleting a key with everything below it, confined to that key.

#include "registry/key_store.h"

// Deletes the open key `key` (opened for deletion, so that a link is the link
// itself) with all its subkeys and values, in the given view. Nothing outside
// it is touched: registry links below it are deleted themselves, never
// followed, and a subtree that holds a name that cannot address exactly one
// key is left whole. A first walk only looks, so that a tree that cannot be
// deleted whole is not deleted in part; a subkey that another program deletes
// meanwhile makes the look start once more. The walk keeps its own stack, so
// no nesting the registry allows can exhaust the thread's, and links are
// never followed, so it cannot go round in a circle (one open key per level).
// Returns kRegistryOk, kRegistryInvalidName when a name below cannot be
// addressed, or the first failure the store reports.
RegistryStatus DeleteOpenKeyTree(KeyStore& store, KeyStore::Key key, RegistryView view);

// The same for the subkey `name` of the open key `parent`, which it opens for
// deletion first; kRegistryInvalidName when `name` cannot address exactly
// one key.
RegistryStatus DeleteKeyTree(KeyStore& store, KeyStore::Key parent, const KeyName& name,
                             RegistryView view);
