#pragma once
// The icon file that Windows Installer keeps for a product (Windows only).

#include <string>

// The icon file the installer service names for the product (its
// "ProductIcon"), when it is an existing file on a local drive; "" when the
// product has none, the service does not know the product, or the system
// has no installer library. Never reaches for a file across the network.
std::string ProductIconFile(const std::string& productCode);
