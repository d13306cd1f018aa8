#include "settings/version_info.h"

// Placeholder until the version reader lands.
std::string GetProductName(const std::string&) { return {}; }
std::string GetProductVersion(const std::string&) { return {}; }
