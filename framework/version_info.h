#pragma once
// The product name and version from a file's version resource.

#include <string>

// Both give "" when the file has no version resource or lacks the value.
std::string GetProductName(const std::string& filePath);
std::string GetProductVersion(const std::string& filePath);
