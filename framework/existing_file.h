#pragma once
// Whether a file is there (Windows only).

#include <string>

// True when the path names an existing file; false for a folder, a missing
// path or one that cannot be asked about.
bool IsExistingFile(const std::string& path);
