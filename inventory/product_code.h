#pragma once
// Windows Installer's product codes. The installer registers each product it
// installs under its product code, and removes a product by that code.

#include <optional>
#include <string>

#include "inventory/uninstall_entry.h"

// True when the name is a product code: a GUID in braces as the installer
// writes it, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters), each X
// an ASCII hexadecimal digit of either case.
bool IsProductCode(const KeyName& name);

// The product code of a registration that Windows Installer made: its
// "WindowsInstaller" value is the number 1 (a REG_DWORD) and its key name is
// a product code. Nothing for any other registration.
std::optional<std::string> InstallerProductCode(const UninstallEntry& entry);
