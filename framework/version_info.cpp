#include "framework/version_info.h"

#include <windows.h>

#include <vector>

#include "framework/system_library.h"

namespace {

// The version reader of the system. version.dll is not among the libraries
// Windows always maps from the system folder, so the program does not import
// it (the loader would look for it beside the program first): it is loaded
// from the system folder on first use and kept until the program ends.
// Without it every query finds nothing.
class VersionLibrary {
public:
    static const VersionLibrary& Instance() {
        static const VersionLibrary library;
        return library;
    }

    DWORD InfoSize(const char* filePath) const {
        return infoSize_ ? infoSize_(filePath, nullptr) : 0;
    }
    void ReadInfo(const char* filePath, DWORD size, void* block) const {
        if (readInfo_) readInfo_(filePath, 0, size, block);
    }
    bool Query(const void* block, const char* subBlock, void** value, UINT* length) const {
        return queryValue_ && queryValue_(block, subBlock, value, length);
    }

private:
    VersionLibrary()
        : library_(LoadSystemLibrary("version.dll")),
          infoSize_(FindExport<decltype(&GetFileVersionInfoSizeA)>(library_.get(),
                                                                   "GetFileVersionInfoSizeA")),
          readInfo_(
              FindExport<decltype(&GetFileVersionInfoA)>(library_.get(), "GetFileVersionInfoA")),
          queryValue_(FindExport<decltype(&VerQueryValueA)>(library_.get(), "VerQueryValueA")) {}

    UniqueLibrary library_;
    decltype(&GetFileVersionInfoSizeA) infoSize_;
    decltype(&GetFileVersionInfoA) readInfo_;
    decltype(&VerQueryValueA) queryValue_;
};

// One value of the string table named by the file's first translation. A value
// missing there is missing: other translations are not consulted.
std::string ReadVersionString(const std::string& filePath, const char* valueName) {
    const VersionLibrary& version = VersionLibrary::Instance();
    std::string result;
    const DWORD size = version.InfoSize(filePath.c_str());
    if (size == 0) return result;
    std::vector<char> block(size);
    // A failed read leaves a zeroed block, in which the queries below find nothing.
    version.ReadInfo(filePath.c_str(), size, block.data());

    void* translation = nullptr;
    UINT translationLength = 0;
    if (!version.Query(block.data(), "\\VarFileInfo\\Translation", &translation,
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
    if (version.Query(block.data(), subBlock, &text, &textLength) && text)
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
