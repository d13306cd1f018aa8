// XmlSettingsDocument against real files through the system's XML DOM.

#include "settings/xml_settings_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "tests/settings/settings_test_support.h"
#include "tests/wine/wine_test_support.h"

namespace {

using Names = std::vector<std::string>;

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
UniqueVariant Sentinel() { return UniqueVariant(L"untouched"); }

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
        std::string content;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"not well-formed", true, "<Config><LargeIcon custom=\"1\"></Config>\n"},
        {"not XML", true, "[String]\ncustom=1\n"},
        // Well-formed, but larger than any settings file.
        {"over a megabyte", true,
         "<Config>" + std::string(1 << 20, ' ') + "<LargeIcon custom=\"1\"/></Config>\n"},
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
        EXPECT_FALSE(document.Save());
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
        EXPECT_TRUE(document.Save());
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
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(ReadWholeFile(path), kViewFile);
}

TEST_F(XmlSettingsFile, AFailedLoadForgetsTheFileLoadedBefore) {
    folder.Write("settings.xml", kViewFile);
    XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    EXPECT_FALSE(document.Load(folder.File("missing.xml")));
    EXPECT_EQ(Attribute(document, "/Config/LargeIcon", "custom"), "untouched");
    EXPECT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_FALSE);
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(ReadWholeFile(path), kViewFile);
    EXPECT_FALSE(FileExists(folder.File("missing.xml")));
}

// The text in the bytes of a wider encoding: each character in `width` bytes,
// little-endian unless `bigEndian`.
std::string Widened(std::string_view text, size_t width, bool bigEndian = false) {
    std::string bytes;
    for (const char c : text) {
        std::string unit(width, '\0');
        unit[bigEndian ? width - 1 : 0] = c;
        bytes += unit;
    }
    return bytes;
}

TEST(DocumentTypeDeclaration, IsFoundInEveryEncodingTheParserReads) {
    const std::string declared = "<?xml version=\"1.0\"?>\n<!DOCTYPE Config>\n<Config/>\n";
    const std::string plain = "<?xml version=\"1.0\"?>\n<Config/>\n";
    const struct {
        const char* name;
        std::string bytes;
        bool declares;
    } cases[] = {
        {"UTF-8", declared, true},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + declared, true},
        {"UTF-16 little-endian", "\xFF\xFE" + Widened(declared, 2), true},
        {"UTF-16 big-endian", "\xFE\xFF" + Widened(declared, 2, true), true},
        {"UTF-32", Widened(declared, 4), true},
        {"lower case", "<!doctype Config><Config/>", true},
        {"after a lone '<'", "<<!DOCTYPE Config><Config/>", true},
        // A comment cannot hold a declaration; refusing it costs nothing.
        {"inside a comment", "<Config><!-- <!DOCTYPE --></Config>", true},
        {"none", plain, false},
        {"none in UTF-16", "\xFF\xFE" + Widened(plain, 2), false},
        {"the word alone", "<!-- DOCTYPE --><Config/>", false},
        {"interrupted", "<!DOC TYPE Config><Config/>", false},
        {"cut short", "<Config/><!DOCTYP", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DeclaresDocumentType(c.bytes), c.declares) << c.name;
}

TEST_F(XmlSettingsFile, DocumentsWithADeclarationAreRefusedAndLeftAlone) {
    // Files the documents point at. Were any of it read, the attribute would
    // read "1" or the document would load.
    folder.Write("outside.txt", "1");
    folder.Write("outside.dtd", "<!ENTITY fromOutside \"1\">\n");
    const std::string text = FileUrl(folder.File("outside.txt"));
    const std::string declarations = FileUrl(folder.File("outside.dtd"));
    const std::string externalEntity =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Config [<!ENTITY outside SYSTEM \"" + text +
        "\">]>\n<Config><LargeIcon custom=\"0\">&outside;</LargeIcon></Config>\n";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"external entity", externalEntity},
        {"external entity named by path",
         "<!DOCTYPE Config [<!ENTITY outside SYSTEM \"" + folder.File("outside.txt") +
             "\">]>\n<Config><LargeIcon custom=\"0\">&outside;</LargeIcon></Config>\n"},
        {"external entity in an attribute",
         "<!DOCTYPE Config [<!ENTITY outside SYSTEM \"" + text +
             "\">]>\n<Config><LargeIcon custom=\"&outside;\"/></Config>\n"},
        {"external declarations",
         "<!DOCTYPE Config SYSTEM \"" + declarations +
             "\">\n<Config><LargeIcon custom=\"&fromOutside;\"/></Config>\n"},
        {"external parameter entity",
         "<!DOCTYPE Config [<!ENTITY % outside SYSTEM \"" + declarations +
             "\"> %outside;]>\n<Config><LargeIcon custom=\"&fromOutside;\"/></Config>\n"},
        {"external entity in UTF-16", "\xFF\xFE" + Widened(externalEntity, 2)},
        {"entity expansion bomb in content",
         EntityExpansionBomb("Config",
                             "<Config><LargeIcon custom=\"1\">&lol9;</LargeIcon></Config>\n")},
        {"entity expansion bomb in an attribute",
         EntityExpansionBomb("Config", "<Config><LargeIcon custom=\"&lol9;\"/></Config>\n")},
        {"internal entity",
         "<!DOCTYPE Config [<!ENTITY on \"1\">]>\n<Config><LargeIcon custom=\"&on;\"/></Config>\n"},
        {"attribute default",
         "<!DOCTYPE Config [<!ATTLIST LargeIcon custom CDATA "
         "\"1\">]>\n<Config><LargeIcon/></Config>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("settings.xml", c.content);
        XmlSettingsDocument document;
        EXPECT_FALSE(document.Load(path));
        EXPECT_EQ(Attribute(document, "/Config/LargeIcon", "custom"), "untouched");
        EXPECT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "1"), S_FALSE);
        EXPECT_FALSE(document.Save());
        EXPECT_EQ(ReadWholeFile(path), c.content);
        EXPECT_EQ(FolderListing(folder.Path()),
                  (Names{"outside.dtd", "outside.txt", "settings.xml"}));
    }
}

// Which file a path names: the same as long as it is written in place.
ULONGLONG FileIdentity(const std::string& path) {
    const HANDLE file =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION information = {};
    if (file == INVALID_HANDLE_VALUE) return 0;
    GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return (ULONGLONG{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

TEST_F(XmlSettingsFile, SavingPutsTheWholeNewFileInPlaceAtOnce) {
    const std::string saved = Replaced(kViewFile, "custom=\"1\"", "custom=\"0\"");
    const std::string partial = saved.substr(0, 40);
    const std::string temporary = path + ".tmp";
    // What an earlier save cut short may have left at the temporary name that
    // saves used to take, and what someone else may have put there: it is
    // not the program's to write over or remove.
    const struct {
        const char* name;
        std::function<bool()> leave;
        Names after;
    } cases[] = {
        {"first save", [] { return true; }, {"settings.xml"}},
        {"after an interrupted save",
         [&] {
             folder.Write("settings.xml.tmp", partial);
             return true;
         },
         {"settings.xml", "settings.xml.tmp"}},
        {"beside a folder at the temporary name",
         [&] { return CreateDirectoryA(temporary.c_str(), nullptr) != FALSE; },
         {"settings.xml", "settings.xml.tmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("settings.xml", kViewFile);
        ASSERT_TRUE(c.leave());
        XmlSettingsDocument document(path);
        ASSERT_TRUE(document.IsLoaded());
        ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_OK);
        const ULONGLONG before = FileIdentity(path);
        EXPECT_TRUE(document.Save());
        // The new content is a file of its own that took the name, not the
        // old file written over: the name never shows a part of either.
        EXPECT_NE(FileIdentity(path), before);
        EXPECT_EQ(ReadWholeFile(path), saved);
        EXPECT_EQ(FolderListing(folder.Path()), c.after);
        const DWORD left = GetFileAttributesA(temporary.c_str());
        if (left != INVALID_FILE_ATTRIBUTES && (left & FILE_ATTRIBUTE_DIRECTORY)) {
            RemoveDirectoryA(temporary.c_str());
        } else if (left != INVALID_FILE_ATTRIBUTES) {
            EXPECT_EQ(ReadWholeFile(temporary), partial);
            DeleteFileA(temporary.c_str());
        }
    }
}

// A link someone put at the settings file, or at the name that saves used to
// give their temporary file, leads to a file elsewhere (here a Unix symbolic
// link, which Wine shows as the file it leads to). Nothing is ever written
// into that file: a link at the settings file keeps the file as it is, a
// link at the temporary name is left alone while the settings are saved.
TEST_F(XmlSettingsFile, NeverWritesThroughALink) {
    const std::string saved = Replaced(kViewFile, "custom=\"1\"", "custom=\"0\"");
    constexpr char kElsewhere[] = "<Config><LargeIcon custom=\"1\"/></Config>\n";
    const struct {
        const char* name;
        const char* link;  // in the settings folder
        bool targetExists;
        bool saves;
        Names after;
    } cases[] = {
        {"settings file is a link", "settings.xml", true, false, {"settings.xml"}},
        {"temporary name is a link",
         "settings.xml.tmp",
         true,
         true,
         {"settings.xml", "settings.xml.tmp"}},
        // A link to nothing would have the file created where it leads.
        // (Wine lists no link that leads nowhere.)
        {"temporary name is a dangling link", "settings.xml.tmp", false, true, {"settings.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder outside;
        const std::string target = outside.File("target.xml");
        if (c.targetExists) outside.Write("target.xml", c.saves ? kElsewhere : kViewFile);
        if (std::string(c.link) != "settings.xml") folder.Write("settings.xml", kViewFile);
        ASSERT_TRUE(MakeUnixSymbolicLink(target, folder.File(c.link)));

        XmlSettingsDocument document(path);
        ASSERT_TRUE(document.IsLoaded());
        ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_OK);
        EXPECT_EQ(document.Save(), c.saves);
        EXPECT_EQ(ReadWholeFile(path), c.saves ? saved : kViewFile);
        EXPECT_EQ(FolderListing(folder.Path()), c.after);
        // The link still leads where it led, to a file as it was, or to none.
        EXPECT_EQ(FolderListing(outside.Path()), c.targetExists ? Names{"target.xml"} : Names{});
        if (c.targetExists) {
            EXPECT_EQ(ReadWholeFile(target), c.saves ? kElsewhere : kViewFile);
            EXPECT_EQ(FileIdentity(folder.File(c.link)), FileIdentity(target));
        }
        EXPECT_TRUE(RemoveUnixSymbolicLink(folder.File(c.link)));
        for (const std::string& name : FolderListing(folder.Path()))
            DeleteFileA(folder.File(name).c_str());
    }
}

// Links above the settings folder are the user's business: a folder reached
// through one saves as any other.
TEST_F(XmlSettingsFile, SavesInAFolderReachedThroughALink) {
    const TempFolder links;
    const std::string linkedFolder = links.File("linked");
    ASSERT_TRUE(MakeUnixSymbolicLink(folder.Path(), linkedFolder));
    folder.Write("settings.xml", kViewFile);
    XmlSettingsDocument document(linkedFolder + "\\settings.xml");
    ASSERT_TRUE(document.IsLoaded());
    ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_OK);
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(ReadWholeFile(path), Replaced(kViewFile, "custom=\"1\"", "custom=\"0\""));
    EXPECT_EQ(FolderListing(folder.Path()), Names{"settings.xml"});
    EXPECT_TRUE(RemoveUnixSymbolicLink(linkedFolder));
}

TEST_F(XmlSettingsFile, ASaveThatCannotFinishLeavesTheFileAsItWas) {
    HANDLE held = INVALID_HANDLE_VALUE;
    const auto release = [&] {
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
    };
    const struct {
        const char* name;
        std::function<bool()> obstruct;
        std::function<void()> clear;
        Names during;  // the folder right after the failed save
    } cases[] = {
        // Windows and Wine refuse to rename over it.
        {"file open elsewhere without delete sharing",
         [&] {
             held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             return held != INVALID_HANDLE_VALUE;
         },
         release,
         {"settings.xml"}},
        {"file made read-only",
         [&] { return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE; },
         [&] { SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL); },
         {"settings.xml"}},
        // The file is never created, not even again.
        {"file deleted since it was loaded",
         [&] { return DeleteFileA(path.c_str()) != FALSE; },
         [] {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("settings.xml", kViewFile);
        XmlSettingsDocument document(path);
        ASSERT_TRUE(document.IsLoaded());
        ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_OK);
        ASSERT_TRUE(c.obstruct());
        EXPECT_FALSE(document.Save());
        EXPECT_EQ(FolderListing(folder.Path()), c.during);
        EXPECT_EQ(ReadWholeFile(path), c.during.empty() ? "" : kViewFile);
        c.clear();
    }
}

// Run by a CTest entry of its own with the process's file size limited, as a
// full disk limits it: files grow up to the limit and no further. A write
// across it stops there and still reports success.
TEST(SettingsFileOnAFullDisk, ASaveThatRunsOutOfRoomLeavesTheFileAsItWas) {
    const char* limit = std::getenv("UNINSTALLER_TEST_FILE_SIZE_LIMIT");
    if (!limit) GTEST_SKIP() << "needs the file size limit that its CTest entry sets";
    TempFolder folder;
    const std::string path = folder.File("settings.xml");
    folder.Write("settings.xml", kViewFile);
    XmlSettingsDocument document(path);
    ASSERT_TRUE(document.IsLoaded());
    // What still fits is saved.
    ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom", "0"), S_OK);
    ASSERT_TRUE(document.Save());
    const std::string saved = ReadWholeFile(path);
    ASSERT_EQ(saved, Replaced(kViewFile, "custom=\"1\"", "custom=\"0\""));

    ASSERT_EQ(document.SetAttribute("/Config/LargeIcon", "custom",
                                    std::string(std::strtoul(limit, nullptr, 10), '1')),
              S_OK);
    EXPECT_FALSE(document.Save());
    EXPECT_EQ(ReadWholeFile(path), saved);
    EXPECT_EQ(FolderListing(folder.Path()), Names{"settings.xml"});
}

}  // namespace
