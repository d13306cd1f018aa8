#pragma once
// The active skin named in "common.xml" beside the executable: its root
// folder, its UI description and the gamma. The file is optional.

#include <string>

struct SkinSettings {
    std::string rootPath;       // folder macros already expanded
    std::string uiDescription;  // folder macros already expanded
    float gamma = 0;
};

// Reads the skin settings; empty texts and gamma 0 for whatever is missing.
SkinSettings LoadSkinSettings(const std::string& commonXmlPath);
