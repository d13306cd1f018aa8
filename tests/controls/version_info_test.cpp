// Product name and version read from real version resources: the test
// program's own (the program's resource script is linked into it), small
// resource-only libraries built beside it, and files without any.

#include "settings/version_info.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "settings/module_paths.h"
#include "settings/path_macros.h"

namespace {

std::string WindowsFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\" + name;
}

TEST(VersionInfo, ReadsTheFirstTranslationsTableOnly) {
    const std::string here = ModuleFolder() + "\\";
    const struct {
        std::string path;
        const char* name;
        const char* version;
    } cases[] = {
        // The program's own resource: the name keeps its leading blank.
        {ModuleFilePath(), " Uninstaller", "1.0"},
        {here + "german_first.dll", "Deutscher Name", "3.0 deutsch"},
        // No fallback to the second table for a value the first one lacks.
        {here + "two_translations.dll", "", "2.0 deutsch"},
        {here + "short_translation.dll", "", ""},
        // Wine's notepad carries no version resource.
        {WindowsFile("notepad.exe"), "", ""},
        {here + "no such file.dll", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetProductName(c.path), c.name) << c.path;
        EXPECT_EQ(GetProductVersion(c.path), c.version) << c.path;
    }
}

TEST(VersionInfo, TheProgramsResourceHoldsItsFixedAndStringValues) {
    const std::string path = ModuleFilePath();
    std::vector<char> block(GetFileVersionInfoSizeA(path.c_str(), nullptr));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, block.size(), block.data()));

    void* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &data, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(data)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(data)[1], 0x04B0);

    const struct {
        const char* name;
        const char* value;
    } strings[] = {
        {"FileDescription", " Uninstaller"},
        {"ProductName", " Uninstaller"},
        {"FileVersion", "1.0"},
        {"ProductVersion", "1.0"},
        {"SpecialBuild", "1.0"},
        {"OriginalFilename", "Uninstaller.exe"},
    };
    for (const auto& s : strings) {
        const std::string sub = std::string("\\StringFileInfo\\040904B0\\") + s.name;
        ASSERT_TRUE(VerQueryValueA(block.data(), sub.c_str(), &data, &length)) << s.name;
        EXPECT_STREQ(static_cast<const char*>(data), s.value);
    }
    for (const char* name : {"CompanyName", "InternalName", "LegalCopyright"}) {
        const std::string sub = std::string("\\StringFileInfo\\040904B0\\") + name;
        ASSERT_TRUE(VerQueryValueA(block.data(), sub.c_str(), &data, &length)) << name;
        EXPECT_GT(strlen(static_cast<const char*>(data)), 0u) << name;
    }
}

}  // namespace
