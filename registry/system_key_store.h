#pragma once
// The running system's registry as a key store (Windows only).

#include "registry/key_store.h"

KeyStore& SystemKeyStore();
