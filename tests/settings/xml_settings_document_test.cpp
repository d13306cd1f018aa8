// XmlSettingsDocument against real files through the system's XML DOM.

#include "settings/xml_settings_document.h"

#include <gtest/gtest.h>

#include "tests/settings/settings_test_support.h"
#include "tests/wine/wine_test_support.h"

namespace {

// Written as the DOM itself writes a file (double quotes, LF line ends, no
// blank before "/>"), so that a rewrite can only differ where a value changed.
constexpr char kViewFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- the program list's view -->\n"
    "<Config version=\"2\" owner=\"me\">\n"
    "\t<Other x=\"y\"/>\n"
    "    <LargeIcon z=\"9\" custom=\"1\" a=\"2\"/>\n"
    "  <!-- trailing comment -->\n"
    "  <Empty/>\n"
    "</Config>\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A value the reads must leave alone when they find nothing.
UniqueVariant Sentinel() {
    return UniqueVariant(L"untouched");
}

std::string TextOf(const UniqueVariant& value) {
    return V_VT(&value.get()) == VT_BSTR ? AnsiFromBstr(V_BSTR(&value.get())) : "<not text>";
}

std::string Attribute(const XmlSettingsDocument& document, const char* element, const char* name) {
    UniqueVariant value = Sentinel();
    document.GetAttribute(document.SelectNode(element).get(), name, value);
    return TextOf(value);
}

class XmlSettingsFile : public testing::Test {
protected:
    TempFolder folder;
    const std::string path = folder.File("settings.xml");
};

TEST_F(XmlSettingsFile, UnloadableFilesReadNothingAndAreNeverWritten) {
    const struct {
        const char* name;
        bool exists;
        const char* content;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"not well-formed", true, "<Config><LargeIcon custom=\"1\"></Config>\n"},
        {"not XML", true, "[String]\ncustom=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(path.c_str());
        if (c.exists) folder.Write("settings.xml", c.content);

        XmlSettingsDocument document;
        EXPECT_FALSE(document.Load(path));
        EXPECT_FALSE(document.IsLoaded());
        UniqueVariant value = Sentinel();
        EXPECT_EQ(
            document.GetAttribute(document.SelectNode("/Config/LargeIcon").get(), "custom", value),
            S_FALSE);
        EXPECT_EQ(TextOf(value), "untouched");
        EXPECT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_FALSE);
        document.Save();
        EXPECT_EQ(FileExists(path), c.exists);
        EXPECT_EQ(ReadWholeFile(path), c.content);
    }
}

TEST_F(XmlSettingsFile, ElementPathsAreAbsoluteAndCaseSensitive) {
    folder.Write("settings.xml", kViewFile);
    const XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    const struct {
        const char* expression;
        bool found;
    } cases[] = {
        {"/Config/LargeIcon", true},  {"/Config", true},
        {"/config/LargeIcon", false}, {"/Config/largeicon", false},
        {"/CONFIG/LARGEICON", false}, {"/LargeIcon", false},
        {"/Config/Missing", false},   {"/Config/LargeIcon/Deeper", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(document.SelectNode(c.expression)), c.found) << c.expression;
}

TEST_F(XmlSettingsFile, AttributesReadAsTextOrLeaveTheValueAlone) {
    folder.Write("settings.xml", kViewFile);
    const XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    const struct {
        const char* element;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/Config/LargeIcon", "custom", "1"},
        {"/Config/LargeIcon", "z", "9"},
        {"/Config", "owner", "me"},
        {"/Config/Other", "x", "y"},
        {"/Config/LargeIcon", "Custom", "untouched"},
        {"/Config/LargeIcon", "missing", "untouched"},
        {"/Config/Missing", "custom", "untouched"},
        {"/config/LargeIcon", "custom", "untouched"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Attribute(document, c.element, c.name), c.expected) << c.element << " " << c.name;

    UniqueVariant value = Sentinel();
    EXPECT_EQ(document.GetAttribute(nullptr, "custom", value), S_FALSE);
    EXPECT_EQ(TextOf(value), "untouched");
}

TEST_F(XmlSettingsFile, WritingOneAttributeKeepsTheRestOfTheFileByteForByte) {
    const struct {
        const char* name;
        const char* value;
        std::string expected;
    } cases[] = {
        {"custom", "0", Replaced(kViewFile, "custom=\"1\"", "custom=\"0\"")},
        {"custom", "1", kViewFile},
        // A new attribute goes after the element's others.
        {"added", "x", Replaced(kViewFile, "a=\"2\"/>", "a=\"2\" added=\"x\"/>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("settings.xml", kViewFile);
        XmlSettingsDocument document(path);
        ASSERT_TRUE(document.IsLoaded());
        EXPECT_EQ(document.SetAttribute("/Config/LargeIcon", c.name, c.value), S_OK);
        // The change is visible at once, before any save.
        EXPECT_EQ(Attribute(document, "/Config/LargeIcon", c.name), c.value);
        document.Save();
        EXPECT_EQ(ReadWholeFile(path), c.expected);
        EXPECT_EQ(Attribute(XmlSettingsDocument(path), "/Config/LargeIcon", c.name), c.value);
    }
}

TEST_F(XmlSettingsFile, WritingToAMissingElementStillSavesTheDocumentUnchanged) {
    folder.Write("settings.xml", kViewFile);
    XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    // The file changes on disk after the load: the save must write back what
    // was loaded, which shows that it did rewrite the file.
    folder.Write("settings.xml", "<Config/>\n");
    EXPECT_EQ(document.SetAttribute("/Config/Missing", "custom", "0"), S_FALSE);
    EXPECT_EQ(document.SetAttribute("/config/LargeIcon", "custom", "0"), S_FALSE);
    document.Save();
    EXPECT_EQ(ReadWholeFile(path), kViewFile);
}

TEST_F(XmlSettingsFile, AFailedLoadForgetsTheFileLoadedBefore) {
    folder.Write("settings.xml", kViewFile);
    XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    EXPECT_FALSE(document.Load(folder.File("missing.xml")));
    EXPECT_EQ(Attribute(document, "/Config/LargeIcon", "custom"), "untouched");
    EXPECT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_FALSE);
    document.Save();
    EXPECT_EQ(ReadWholeFile(path), kViewFile);
    EXPECT_FALSE(FileExists(folder.File("missing.xml")));
}

}  // namespace
