/*
 * Tests a path by its attributes: it must exist and not be a directory.
 */
#include "framework/existing_file.h"

#include <windows.h>

bool IsExistingFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
