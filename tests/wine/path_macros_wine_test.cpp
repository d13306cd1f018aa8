// The path macros with the platform's real folders and environment.

#include <windows.h>

#include <gtest/gtest.h>

#include "settings/module_paths.h"
#include "settings/path_macros.h"

namespace {

std::string Query(UINT(WINAPI* query)(LPSTR, UINT)) {
    // The buffer is zeroed, so a failed query gives "".
    char buffer[MAX_PATH] = {};
    query(buffer, MAX_PATH);
    return buffer;
}

TEST(RealPathMacros, FoldersComeFromThePlatform) {
    const std::string windows = Query(GetWindowsDirectoryA);
    const std::string system = Query(GetSystemDirectoryA);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string tempFolder = temp;
    // GetTempPathA ends its folder with a backslash and the macro's expansion does not, so the
    // backslash is dropped before comparing.
    ASSERT_EQ(tempFolder.back(), '\\');
    tempFolder.pop_back();

    // Both spellings of the Windows folder macro expand to the same folder.
    EXPECT_EQ(SubstituteFolderMacros("%WINDOWS%\\a|%WindowsDirectory%"),
              windows + "\\a|" + windows);
    EXPECT_EQ(SubstituteFolderMacros("%SystemDirectory%\\x.dll"), system + "\\x.dll");
    EXPECT_EQ(SubstituteFolderMacros("%TempDirectory%\\f.tmp"), tempFolder + "\\f.tmp");
    EXPECT_EQ(SubstituteFolderMacros("%ModulePath%\\common.xml"), ModuleFolder() + "\\common.xml");
    // The shell folders come from shfolder.dll, which Wine provides.
    for (const char* macro : {"%AppData%", "%CommonAppData%", "%LocalAppData%", "%Personal%"}) {
        const std::string folder = SubstituteFolderMacros(macro);
        EXPECT_NE(folder, macro);
        EXPECT_EQ(folder.find('%'), std::string::npos) << folder;
        // Each shell folder comes back expanded, with no macro left in it and no trailing
        // backslash.
        EXPECT_NE(folder.back(), '\\');
    }
    // On this platform the test expects these two macros to expand to the same folder.
    EXPECT_EQ(SubstituteFolderMacros("%LocalAppData%"), SubstituteFolderMacros("%CommonAppData%"));
}

TEST(RealPathMacros, EnvironmentIsReadAtEachCall) {
    ASSERT_TRUE(SetEnvironmentVariableA("UninstTestDir", "C:\\Some Dir\\"));
    // The variable is found regardless of case, and its trailing backslash merges with the one
    // after the macro: "C:\Some Dir\" followed by "\f" gives "C:\Some Dir\f".
    EXPECT_EQ(SubstituteEnvironmentMacros("%uninsttestdir%\\f"), "C:\\Some Dir\\f");
    ASSERT_TRUE(SetEnvironmentVariableA("UninstTestDir", "D:\\Other"));
    EXPECT_EQ(SubstituteEnvironmentMacros("%UNINSTTESTDIR%\\f"), "D:\\Other\\f");
    ASSERT_TRUE(SetEnvironmentVariableA("UninstTestDir", nullptr));
    // Once the variable is removed, the macro is left as written.
    EXPECT_EQ(SubstituteEnvironmentMacros("%UninstTestDir%\\f"), "%UninstTestDir%\\f");
    EXPECT_EQ(SubstituteEnvironmentMacros("%SystemRoot%"), Query(GetWindowsDirectoryA));
}

TEST(RealPathMacros, ModulePathsNameThisExecutable) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_EQ(ModuleFilePath(), path);
    EXPECT_EQ(ModuleFolder() + "\\" + ModuleBaseName() + ".exe", path);
    // The name of the test executable itself.
    EXPECT_EQ(ModuleBaseName(), "platform_tests");
}

}  // namespace
