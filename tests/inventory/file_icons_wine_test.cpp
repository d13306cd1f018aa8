// A file's icons from the real shell and icon files, as the program list and
// the details panel show them.

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "inventory/file_icons.h"
#include "tests/inventory/drawn_pixels.h"
#include "tests/wine/wine_test_support.h"

namespace {

std::string WindowsFile(const char* name) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\" + name;
}

TEST(FileIcons, ProgramsAndLibrariesGiveTheIconAtTheIndex) {
    const FileIcons notepad = LoadFileIcons({WindowsFile("notepad.exe"), 0});
    ASSERT_TRUE(notepad);
    const std::string shell32 = WindowsFile("system32\\shell32.dll");
    const FileIcons first = LoadFileIcons({shell32, 0});
    const FileIcons fourth = LoadFileIcons({shell32, 3});
    ASSERT_TRUE(first);
    ASSERT_TRUE(fourth);
    EXPECT_NE(IconPixels(first.large.get(), 32), IconPixels(fourth.large.get(), 32));
    // A negative index names the icon by its resource id.
    EXPECT_TRUE(LoadFileIcons({shell32, -1}));
}

// The shell gives an icon file a generic document icon; the program shows the
// file's own image, as Windows does.
TEST(FileIcons, AnIconFileShowsItsOwnImage) {
    const std::string file = FixturePath("..\\..\\resources\\help.ico");
    const FileIcons icons = LoadFileIcons({file, 0});
    ASSERT_TRUE(icons) << file;
    HICON own =
        static_cast<HICON>(LoadImageA(nullptr, file.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(IconPixels(icons.large.get(), 32), IconPixels(own, 32));
    DestroyIcon(own);
}

int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

// At another screen scale the list asks for other sizes: each comes from the
// file's own image of that size, not a 32 x 32 one stretched.
TEST(FileIcons, SizesAskedForComeFromTheFilesOwnImagesOfThatSize) {
    const std::string file = FixturePath("..\\..\\resources\\help.ico");
    for (const IconSizes sizes : {IconSizes{48, 24}, IconSizes{64, 32}, IconSizes{40, 20}}) {
        const FileIcons icons = LoadFileIcons({file, 0}, sizes);
        ASSERT_TRUE(icons) << sizes.large;
        EXPECT_EQ(IconWidth(icons.large.get()), sizes.large);
        EXPECT_EQ(IconWidth(icons.small.get()), sizes.small);
        for (const auto& [icon, size] : {std::pair<HICON, int>{icons.large.get(), sizes.large},
                                         {icons.small.get(), sizes.small}}) {
            HICON own = static_cast<HICON>(
                LoadImageA(nullptr, file.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(IconPixels(icon, size), IconPixels(own, size)) << size;
            DestroyIcon(own);
        }
    }
    // A program's icon comes at the sizes too.
    const FileIcons notepad = LoadFileIcons({WindowsFile("notepad.exe"), 0}, {48, 24});
    ASSERT_TRUE(notepad);
    EXPECT_EQ(IconWidth(notepad.large.get()), 48);
    EXPECT_EQ(IconWidth(notepad.small.get()), 24);
}

TEST(FileIcons, FilesWithoutIconsShowTheirTypeAndMissingOnesNone) {
    TempFolder folder;
    folder.Write("readme.txt", "text");
    EXPECT_TRUE(LoadFileIcons({folder.File("readme.txt"), 0}));
    EXPECT_TRUE(LoadFileIcons({folder.File("readme.txt"), 0}, {48, 24}));
    for (const std::string& path :
         {folder.File("missing.exe"), folder.Path(), std::string(),
          std::string("%SystemRoot%\\notepad.exe"), WindowsFile("notepad.exe") + "\" /x"}) {
        EXPECT_FALSE(LoadFileIcons({path, 0})) << path;
        EXPECT_FALSE(LoadFileIcons({path, 0}, {48, 24})) << path;
    }
}

// A product that the installer service does not know shows the location's
// file, as any registration does. (A product's own icon: the installer
// scenarios, with real packages.)
TEST(FileIcons, AProductWithoutAnIconShowsTheLocationsFile) {
    IconLocation location{WindowsFile("notepad.exe"), 0, "{00000000-0000-0000-0000-000000000000}"};
    const FileIcons icons = LoadFileIcons(location);
    const FileIcons notepad = LoadFileIcons({WindowsFile("notepad.exe"), 0});
    ASSERT_TRUE(icons);
    ASSERT_TRUE(notepad);
    EXPECT_EQ(IconPixels(icons.large.get(), 32), IconPixels(notepad.large.get(), 32));
    location.path.clear();
    EXPECT_FALSE(LoadFileIcons(location));
}

}  // namespace
