// The skin settings read from real "common.xml" files through the real DOM.

#include "settings/skin_settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "settings/module_paths.h"
#include "tests/settings/settings_test_support.h"
#include "tests/wine/wine_test_support.h"

namespace {

// The Windows folder, which the %WINDOWS% macro is expected to expand to in the macro case below.
std::string WindowsFolder() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    return folder;
}

TEST(SkinSettingsFile, ValuesComeFromTheLowerCaseConfigRoot) {
    TempFolder folder;
    // A file outside the settings whose text must never reach the results; the external-entity
    // case points at it.
    folder.Write("skin.txt", "C:\\from-outside");
    // Each case gives the file's content and the three values expected. The root and activateskin
    // count only in lower case, and SkinGamma only with that capitalisation. A gamma that is no
    // number leaves 0 but keeps the skin, and any document type declaration empties every value.
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no file
        std::string rootPath;
        std::string uiDescription;
        float gamma;
    } cases[] = {
        {"no file", std::nullopt, "", "", 0},
        {"complete",
         "<config>\n"
         "  <activateskin rootpath=\"%ModulePath%\\skins\\blue\" uis=\"blue.uis\"/>\n"
         "  <SkinGamma val=\"1.25\"/>\n"
         "</config>\n",
         ModuleFolder() + "\\skins\\blue", "blue.uis", 1.25f},
        {"macros in both texts",
         "<config><activateskin rootpath=\"%WINDOWS%\" uis=\"%ModulePath%\\ui\\main.uis\"/>"
         "</config>",
         WindowsFolder(), ModuleFolder() + "\\ui\\main.uis", 0},
        {"capitalised root",
         "<Config><activateskin rootpath=\"C:\\skins\" uis=\"a.uis\"/><SkinGamma val=\"2\"/>"
         "</Config>",
         "", "", 0},
        {"capitalised elements",
         "<config><ActivateSkin rootpath=\"C:\\skins\" uis=\"a.uis\"/><skingamma val=\"2\"/>"
         "</config>",
         "", "", 0},
        {"gamma only", "<config><SkinGamma val=\"0.5\"/></config>", "", "", 0.5f},
        {"negative gamma", "<config><SkinGamma val=\"-3\"/></config>", "", "", -3},
        {"gamma not a number",
         "<config><activateskin rootpath=\"C:\\skins\" uis=\"a.uis\"/><SkinGamma val=\"bright\"/>"
         "</config>",
         "C:\\skins", "a.uis", 0},
        {"attributes missing", "<config><activateskin/><SkinGamma/></config>", "", "", 0},
        {"not well-formed", "<config><activateskin rootpath=\"C:\\skins\"></config>", "", "", 0},
        // Declarations are refused with the whole file, even one that names a
        // file outside only in an element's text.
        {"external entity",
         "<!DOCTYPE config [<!ENTITY outside SYSTEM \"" + FileUrl(folder.File("skin.txt")) +
             "\"><!ENTITY skins \"C:\\skins\">]>\n<config><activateskin rootpath=\"&skins;\" "
             "uis=\"a.uis\">&outside;</activateskin><SkinGamma val=\"2\"/></config>\n",
         "", "", 0},
        {"entity expansion bomb",
         EntityExpansionBomb(
             "config", "<config><activateskin rootpath=\"&lol9;\" uis=\"a.uis\"/></config>\n"),
         "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("common.xml");
        // Deleting before each case keeps one case's file from reaching the next; the no-file case
        // relies on it.
        DeleteFileA(path.c_str());
        if (c.content) folder.Write("common.xml", *c.content);
        // Every field is compared in every case, so a refused or missing file must yield empty
        // texts and a gamma of exactly 0.
        const SkinSettings settings = LoadSkinSettings(path);
        EXPECT_EQ(settings.rootPath, c.rootPath);
        EXPECT_EQ(settings.uiDescription, c.uiDescription);
        // EXPECT_FLOAT_EQ allows a few units in the last place, so 1.25, 0.5 and -3 compare as
        // parsed from their text.
        EXPECT_FLOAT_EQ(settings.gamma, c.gamma);
    }
}

}  // namespace
