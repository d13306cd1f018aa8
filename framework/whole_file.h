#pragma once
// Writing a file so that it holds either its old content or the whole new
// one, never a part (Windows only).

#include <string>

// Writes the bytes to a new temporary file of a unique name beside `path`,
// puts them on the disk, then renames it over `path` in one step. False, with
// `path` as it was and no temporary file left, when any step fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
