#include "settings/version_info.h"

#include <windows.h>

#include <vector>

namespace {

// One value of the string table named by the file's first translation. A value
// missing there is missing: other translations are not consulted.
std::string ReadVersionString(const std::string& filePath, const char* valueName) {
    std::string result;
    const DWORD size = GetFileVersionInfoSizeA(filePath.c_str(), nullptr);
    if (size == 0) return result;
    std::vector<char> block(size);
    // A failed read leaves a zeroed block, in which the queries below find nothing.
    GetFileVersionInfoA(filePath.c_str(), 0, size, block.data());

    void* translation = nullptr;
    UINT translationLength = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translation,
                        &translationLength) ||
        !translation || translationLength < 4)
        return result;
    // Two little-endian words: the language, then the code page.
    const auto* words = static_cast<const unsigned char*>(translation);
    const unsigned language = words[0] | (words[1] << 8);
    const unsigned codePage = words[2] | (words[3] << 8);

    char subBlock[256] = {};
    wsprintfA(subBlock, "\\StringFileInfo\\%04x%04x\\%s", language, codePage, valueName);
    void* text = nullptr;
    UINT textLength = 0;
    // The text ends at its zero; the reported length is not relied upon.
    if (VerQueryValueA(block.data(), subBlock, &text, &textLength) && text)
        result = static_cast<const char*>(text);
    return result;
}

}  // namespace

std::string GetProductName(const std::string& filePath) {
    return ReadVersionString(filePath, "ProductName");
}

std::string GetProductVersion(const std::string& filePath) {
    return ReadVersionString(filePath, "ProductVersion");
}
