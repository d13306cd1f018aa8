// Product name and version read from real version resources: the test
// program's own (the program's resource script is linked into it), small
// resource-only libraries built beside it, and files without any.

#include "framework/version_info.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "settings/module_paths.h"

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

}  // namespace
