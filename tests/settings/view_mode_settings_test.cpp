// The program list's view kept in the settings file named after the
// executable, with real files beside the executable, and the view switched on
// a real list view.

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include <gtest/gtest.h>

#include "settings/view_settings.h"
#include "tests/settings/settings_test_support.h"
#include "views/view_mode.h"

namespace {

std::string ViewFile(const char* custom) {
    return std::string(
               "<?xml version=\"1.0\"?>\n"
               "<!-- kept by the uninstaller -->\n"
               "<Config>\n"
               "  <Window left=\"10\" top=\"20\"/>\n"
               "  <LargeIcon custom=\"") +
           custom + "\" note=\"view\"/>\n</Config>\n";
}

// View files that declare a document type. Were the declarations used, each
// would show the icon view; they must count as no file at all.
struct DeclaringFiles {
    DeclaringFiles() { outside.Write("view.txt", "1"); }
    TempFolder outside;
    // A file outside names through an external entity.
    const std::string externalEntity =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Config [<!ENTITY outside SYSTEM \"" +
        FileUrl(outside.File("view.txt")) +
        "\">]>\n<Config>\n  <LargeIcon custom=\"1\">&outside;</LargeIcon>\n</Config>\n";
    const std::string internalEntity =
        "<!DOCTYPE Config [<!ENTITY on \"1\">]>\n<Config><LargeIcon custom=\"&on;\"/></Config>\n";
    const std::string expansionBomb = EntityExpansionBomb(
        "Config", "<Config><LargeIcon custom=\"1\">&lol9;</LargeIcon></Config>\n");
};

class ViewSettings : public testing::Test {
protected:
    // Named after this executable, as the program's is after itself.
    FileBesideExecutable file{"settings_tests.xml"};
    const DeclaringFiles declaring;
};

TEST_F(ViewSettings, LoadGivesTheSavedView) {
    const struct {
        const char* name;
        std::optional<std::string> content;
        bool iconView;
    } cases[] = {
        {"no file", std::nullopt, false},
        {"icon view", ViewFile("1"), true},
        {"list view", ViewFile("0"), false},
        {"any other number", ViewFile("7"), true},
        {"negative number", ViewFile("-1"), true},
        {"not a number", ViewFile("large"), false},
        {"empty value", ViewFile(""), false},
        {"attribute missing", "<Config><LargeIcon/></Config>", false},
        {"element missing", "<Config><SmallIcon custom=\"1\"/></Config>", false},
        {"lower-case root", "<config><LargeIcon custom=\"1\"/></config>", false},
        {"not well-formed", "<Config><LargeIcon custom=\"1\"></Config>", false},
        {"external entity", declaring.externalEntity, false},
        {"internal entity", declaring.internalEntity, false},
        {"entity expansion bomb", declaring.expansionBomb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(file.Path().c_str());
        if (c.content) file.Write(*c.content);
        EXPECT_EQ(LoadIconViewSetting(), c.iconView);
    }
}

TEST_F(ViewSettings, SaveRewritesOnlyTheViewOfAnExistingFile) {
    const struct {
        const char* name;
        std::string before;
        bool iconView;
        std::string after;
    } cases[] = {
        {"icon to list", ViewFile("1"), false, ViewFile("0")},
        {"list to icon", ViewFile("0"), true, ViewFile("1")},
        {"unchanged", ViewFile("1"), true, ViewFile("1")},
        {"other number", ViewFile("7"), false, ViewFile("0")},
        {"attribute added", "<Config><LargeIcon/></Config>\n", true,
         "<Config><LargeIcon custom=\"1\"/></Config>\n"},
        {"element missing", "<Config><SmallIcon custom=\"1\"/></Config>\n", true,
         "<Config><SmallIcon custom=\"1\"/></Config>\n"},
        {"lower-case root", "<config><LargeIcon custom=\"1\"/></config>\n", false,
         "<config><LargeIcon custom=\"1\"/></config>\n"},
        {"not well-formed", "<Config><LargeIcon custom=\"1\"></Config>", false,
         "<Config><LargeIcon custom=\"1\"></Config>"},
        // Left as they are: nothing from outside gets written into them.
        {"external entity", declaring.externalEntity, false, declaring.externalEntity},
        {"internal entity", declaring.internalEntity, false, declaring.internalEntity},
        {"entity expansion bomb", declaring.expansionBomb, false, declaring.expansionBomb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file.Write(c.before);
        SaveIconViewSetting(c.iconView);
        EXPECT_EQ(ReadWholeFile(file.Path()), c.after);
    }
}

TEST_F(ViewSettings, SaveNeverCreatesTheFile) {
    for (const bool iconView : {false, true}) {
        SaveIconViewSetting(iconView);
        EXPECT_FALSE(FileExists(file.Path())) << iconView;
    }
}

TEST_F(ViewSettings, TheViewPersistsToTheNextStartAndSwitchesOnlyTheViewBits) {
    file.Write(ViewFile("0"));
    SaveIconViewSetting(true);
    EXPECT_TRUE(LoadIconViewSetting());

    TestWindow next(WC_LISTVIEWA, WS_POPUP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    SetIconView(next.Handle());
    EXPECT_TRUE(IsIconView(next.Handle()));
    EXPECT_EQ(GetWindowLongA(next.Handle(), GWL_STYLE) &
                  (LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
              LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    SetListView(next.Handle());
    EXPECT_EQ(GetWindowLongA(next.Handle(), GWL_STYLE) & LVS_TYPEMASK, LVS_LIST);

    SaveIconViewSetting(IsIconView(next.Handle()));
    EXPECT_FALSE(LoadIconViewSetting());
}

}  // namespace
