#pragma once
// The icon that stands for a registered program.

#include <functional>
#include <string>

#include "inventory/command_program.h"
#include "inventory/icon_location.h"
#include "inventory/uninstall_entry.h"

// The entry's "DisplayIcon" (quotes dropped, its index read, macros and
// environment references expanded by `expand`), or, when it names no file,
// the program that Uninstall would start for the entry (CommandToRun), after
// the product's own icon for a product of Windows Installer (its product
// code). The path is spelled as the registration wrote it (a file system that
// is not Windows' own may pay dearly for any other spelling); empty when
// there is neither, and for a file of the network (the default icon, as
// Explorer shows for files that are offline).
IconLocation ResolveEntryIcon(const UninstallEntry& entry,
                              const std::function<std::string(const std::string&)>& expand,
                              const ProgramSearch& search);
