// How the program list looked, kept in the settings file named after the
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
    // A file in the older format: a comment, a Window element with only left and top, and a
    // LargeIcon whose custom attribute is the given text. LargeIcon also carries an extra note
    // attribute, which the save test expects to be kept.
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
    // The outside file holds "1", so any entity that pulled it in would switch the icon view on.
    DeclaringFiles() { outside.Write("view.txt", "1"); }
    TempFolder outside;
    // A file outside names through an external entity.
    const std::string externalEntity =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Config [<!ENTITY outside SYSTEM \"" +
        FileUrl(outside.File("view.txt")) +
        "\">]>\n<Config>\n  <LargeIcon custom=\"1\">&outside;</LargeIcon>\n</Config>\n";
    // An internal entity whose replacement text, "1", is used as the attribute value.
    const std::string internalEntity =
        "<!DOCTYPE Config [<!ENTITY on \"1\">]>\n<Config><LargeIcon custom=\"&on;\"/></Config>\n";
    // Here custom is 1 and the billion-lol reference is LargeIcon's content.
    const std::string expansionBomb = EntityExpansionBomb(
        "Config", "<Config><LargeIcon custom=\"1\">&lol9;</LargeIcon></Config>\n");
};

class ViewSettings : public testing::Test {
protected:
    // Named after this executable, as the program's is after itself.
    FileBesideExecutable file{"settings_tests.xml"};
    // Built for each test, so each test gets its own outside folder and file.
    const DeclaringFiles declaring;
};

TEST_F(ViewSettings, LoadGivesTheSavedViewOrTheDefaults) {
    // Expected views for each content. Any nonzero number in custom means icons, and 0, text or
    // nothing means the list. Details on top of LargeIcon gives details, while a lower-case root,
    // a broken file or any declaration counts as no file.
    const struct {
        const char* name;
        std::optional<std::string> content;
        SavedView view;
    } cases[] = {
        {"no file", std::nullopt, SavedView::kList},
        {"icon view", ViewFile("1"), SavedView::kIcons},
        {"list view", ViewFile("0"), SavedView::kList},
        {"any other number", ViewFile("7"), SavedView::kIcons},
        {"negative number", ViewFile("-1"), SavedView::kIcons},
        {"not a number", ViewFile("large"), SavedView::kList},
        {"empty value", ViewFile(""), SavedView::kList},
        {"attribute missing", "<Config><LargeIcon/></Config>", SavedView::kList},
        {"element missing", "<Config><SmallIcon custom=\"1\"/></Config>", SavedView::kList},
        {"lower-case root", "<config><LargeIcon custom=\"1\"/></config>", SavedView::kList},
        {"not well-formed", "<Config><LargeIcon custom=\"1\"></Config>", SavedView::kList},
        {"details", "<Config><LargeIcon custom=\"1\"/><Details custom=\"1\"/></Config>",
         SavedView::kDetails},
        {"details off", "<Config><LargeIcon custom=\"1\"/><Details custom=\"0\"/></Config>",
         SavedView::kIcons},
        {"external entity", declaring.externalEntity, SavedView::kList},
        {"internal entity", declaring.internalEntity, SavedView::kList},
        {"entity expansion bomb", declaring.expansionBomb, SavedView::kList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleted before each case, so no case reads the one before it; the no-file case depends
        // on that.
        DeleteFileA(file.Path().c_str());
        if (c.content) file.Write(*c.content);
        // The global type is named with :: because the fixture class shares its name.
        const ::ViewSettings settings = LoadViewSettings();
        EXPECT_EQ(settings.view, c.view);
        // An older file, or none, leaves every newer setting at its default.
        if (c.view != SavedView::kDetails) {
            EXPECT_FALSE(settings.sort);
            EXPECT_TRUE(settings.columnWidths.empty());
            EXPECT_TRUE(settings.showSystemComponents);
            EXPECT_FALSE(settings.window);
        }
    }
}

TEST_F(ViewSettings, NewerSettingsLoadAndNonsenseInThemIsIgnored) {
    // Every newer element at once, with a zero among the widths and a negative left, all of which
    // are taken as given.
    file.Write(
        "<Config><LargeIcon custom=\"0\"/><Sort column=\"4\" descending=\"1\"/>"
        "<Columns widths=\"200,0,80,90,70,91\"/><ShowSystemComponents custom=\"0\"/>"
        "<Window left=\"-20\" top=\"30\" width=\"800\" height=\"600\" maximized=\"1\"/>"
        "</Config>");
    ::ViewSettings settings = LoadViewSettings();
    ASSERT_TRUE(settings.sort);
    EXPECT_EQ(settings.sort->column, 4);
    EXPECT_TRUE(settings.sort->descending);
    EXPECT_EQ(settings.columnWidths, (std::vector<int>{200, 0, 80, 90, 70, 91}));
    EXPECT_FALSE(settings.showSystemComponents);
    ASSERT_TRUE(settings.window);
    EXPECT_EQ(settings.window->left, -20);
    EXPECT_EQ(settings.window->top, 30);
    EXPECT_EQ(settings.window->width, 800);
    EXPECT_EQ(settings.window->height, 600);
    EXPECT_TRUE(settings.window->maximized);

    // Each element now holds one bad value, and a bad value drops that whole setting: sort column
    // -1, the width x, and the window's width 0.
    file.Write(
        "<Config><Sort column=\"-1\"/><Columns widths=\"1,x,3\"/>"
        "<Window left=\"5\" top=\"5\" width=\"0\" height=\"600\"/></Config>");
    settings = LoadViewSettings();
    EXPECT_FALSE(settings.sort);
    EXPECT_TRUE(settings.columnWidths.empty());
    EXPECT_FALSE(settings.window);
    // Out-of-range numbers are refused too: a single width of 99999 empties the whole list, and
    // column 999 gives no sort.
    file.Write("<Config><Columns widths=\"100,99999\"/><Sort column=\"999\"/></Config>");
    settings = LoadViewSettings();
    EXPECT_TRUE(settings.columnWidths.empty());
    EXPECT_FALSE(settings.sort);
}

// Saving keeps what the file held and adds the newer elements; a file
// without LargeIcon stays without it, as it always did.
TEST_F(ViewSettings, SaveKeepsTheFileAndAddsTheNewerSettings) {
    // Starts from the older file, so the checks below can see that its comment and note survive
    // the save.
    file.Write(ViewFile("1"));
    ::ViewSettings saved;
    saved.view = SavedView::kDetails;
    saved.sort = SavedSort{4, true};
    saved.columnWidths = {210, 120, 80, 90, 75, 95};
    saved.showSystemComponents = false;
    saved.window = SavedWindow{40, 50, 900, 700, true};
    SaveViewSettings(saved);
    const std::string written = ReadWholeFile(file.Path());
    EXPECT_NE(written.find("<!-- kept by the uninstaller -->"), std::string::npos) << written;
    EXPECT_NE(written.find("note=\"view\""), std::string::npos) << written;
    // The details view writes LargeIcon custom="0"; the load below still gives details, so Details
    // must be written beside it.
    EXPECT_NE(written.find("<LargeIcon custom=\"0\""), std::string::npos) << written;

    // Reading back gives every saved field, so save and load agree on each element.
    const ::ViewSettings loaded = LoadViewSettings();
    EXPECT_EQ(loaded.view, SavedView::kDetails);
    ASSERT_TRUE(loaded.sort);
    EXPECT_EQ(loaded.sort->column, 4);
    EXPECT_TRUE(loaded.sort->descending);
    EXPECT_EQ(loaded.columnWidths, saved.columnWidths);
    EXPECT_FALSE(loaded.showSystemComponents);
    ASSERT_TRUE(loaded.window);
    EXPECT_EQ(loaded.window->left, 40);
    EXPECT_EQ(loaded.window->width, 900);
    EXPECT_TRUE(loaded.window->maximized);

    // The order given up: the list goes back to the order read.
    saved.sort.reset();
    saved.view = SavedView::kIcons;
    // Saving without a sort must remove the sort the previous save wrote.
    SaveViewSettings(saved);
    EXPECT_FALSE(LoadViewSettings().sort);
    EXPECT_EQ(LoadViewSettings().view, SavedView::kIcons);

    // A file with only SmallIcon, which the load cases read as the list.
    file.Write("<Config><SmallIcon custom=\"1\"/></Config>\n");
    saved.view = SavedView::kIcons;
    SaveViewSettings(saved);
    EXPECT_EQ(ReadWholeFile(file.Path()).find("LargeIcon"), std::string::npos);
}

TEST_F(ViewSettings, FilesThatDoNotLoadAreNeverWrittenNorCreated) {
    ::ViewSettings settings;
    settings.view = SavedView::kIcons;
    settings.window = SavedWindow{1, 2, 300, 400, false};
    // None of these contents loads as view settings: a broken file, a lower-case root, and the
    // three declaring files.
    for (const std::string& content :
         {std::string("<Config><LargeIcon custom=\"1\"></Config>"),
          std::string("<config><LargeIcon custom=\"1\"/></config>\n"), declaring.externalEntity,
          declaring.internalEntity, declaring.expansionBomb}) {
        file.Write(content);
        SaveViewSettings(settings);
        // rfind at position 0 tests whether the text starts with "<config>".
        if (content.rfind("<config>", 0) == 0) {
            // Loads, but has no "Config" root: nothing of the view is in it.
            EXPECT_EQ(ReadWholeFile(file.Path()).find("Window"), std::string::npos);
        } else {
            // A file that does not load must come back byte for byte, declarations and all.
            EXPECT_EQ(ReadWholeFile(file.Path()), content);
        }
    }
    DeleteFileA(file.Path().c_str());
    SaveViewSettings(settings);
    EXPECT_FALSE(FileExists(file.Path()));
}

TEST_F(ViewSettings, TheViewSwitchesOnlyTheViewBitsOfARealList) {
    // Created with LVS_LIST and two selection styles that SetViewMode must leave alone.
    TestWindow list(WC_LISTVIEWA, WS_POPUP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    for (const ListViewMode mode :
         {ListViewMode::kIcons, ListViewMode::kDetails, ListViewMode::kList}) {
        SetViewMode(list.Handle(), mode);
        EXPECT_EQ(ViewModeOf(list.Handle()), mode);
        // The mask keeps only the two selection styles, and both must still be set after each
        // switch.
        EXPECT_EQ(GetWindowLongA(list.Handle(), GWL_STYLE) & (LVS_SINGLESEL | LVS_SHOWSELALWAYS),
                  LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    }
}

}  // namespace
