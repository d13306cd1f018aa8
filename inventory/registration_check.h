#pragma once
// Whether a registration is still what the user saw in the list: another
// program may have removed it, or a newer version may reuse its key with
// another name or another command, while the list was open.

#include "inventory/uninstall_entry.h"

enum class RegistrationState { kAsListed, kChanged, kGone };

// Compares the listed entry with the registration read again (null when its
// key is gone): its name, and what Uninstall would run (the command, whether
// it is stored expandable, whether Windows Installer installed it).
RegistrationState CompareWithListed(const UninstallEntry& listed, const UninstallEntry* now);
