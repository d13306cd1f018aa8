// Every shipped language file holds every key the program looks up (read
// from its sources and its dialog templates), no other key, and texts that
// ask for the same printf arguments as the English ones, in code page 1252.
// A key added to the program without its translations fails here, naming the
// key and its English text.

#include <gtest/gtest.h>

#include "tests/language/language_file_check.h"
#include "tests/wine/wine_test_support.h"

namespace {

constexpr const char* kShippedLanguages[] = {"en", "de", "fr", "es"};

std::string ShippedFile(const std::string& language) {
    return WindowsPath(LANGUAGE_FILES_DIR) + "\\Uninstaller." + language + ".lng";
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

TEST(ProgramKeys, ComeFromTheSourcesTablesAndTemplates) {
    // Literals in code only: comments and character literals do not count.
    EXPECT_EQ(KeyLiteralsIn("GetText(\"_AppName\"); // \"_InComment\"\n"
                            "/* \"_InBlock\" */ {\"_InTable\", 2}; '\"'; \"_Bad-Key\"; \"_\";"
                            " \"not_a_key\"; \"a \\\"_Quoted\\\"\"; \"_Tail9_x\""),
              (std::vector<std::string>{"_AppName", "_InTable", "_Tail9_x"}));

    const KeySet keys = ProgramKeys();
    // Looked up directly, through a table of columns, through a menu helper,
    // and as template texts of each of the three dialogs.
    for (const char* key :
         {"_AppName", "_TotalTextFormat", "_ColPublisher", "_Source32Bit", "_almRefresh",
          "Uninstall", "Remove From List", "_HelpBtn", "Refreshing....."})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // The placeholders of lists and bars are no texts of the user.
    for (const char* notKey : {"List1", "List2", "Progress1", ""})
        EXPECT_EQ(keys.count(notKey), 0u) << notKey;
}

class ShippedLanguageFile : public testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, HoldsEveryKeyTheProgramLooksUpAndNoOther) {
    const LanguageFile english = ReadLanguageFile(ShippedFile("en"));
    ASSERT_FALSE(english.entries.empty()) << ShippedFile("en");
    const LanguageFile file = ReadLanguageFile(ShippedFile(GetParam()));
    ASSERT_FALSE(file.entries.empty()) << ShippedFile(GetParam());
    const std::vector<std::string> problems =
        LanguageFileProblems(file, ProgramKeys(), TextsOf(english));
    EXPECT_TRUE(problems.empty()) << ShippedFile(GetParam()) << Lines(problems);
}

INSTANTIATE_TEST_SUITE_P(, ShippedLanguageFile, testing::ValuesIn(kShippedLanguages),
                         [](const auto& info) { return std::string(info.param); });

// The check on a file with one fault of each kind planted in it.
TEST(LanguageFileProblems, NameEachPlantedFault) {
    const KeySet keys = {"_Count", "_Remove", "_Plain", "Template Text"};
    const Texts english = {{"_Count", "%d of %d shown"},
                           {"_Remove", "Remove \"%s\"?"},
                           {"_Plain", "Sure?"},
                           {"Template Text", "Template Text"}};
    const struct {
        const char* name;
        const char* section;
        std::vector<std::string> problems;
    } cases[] = {
        {"complete",
         "_count=%d von %d\r\n_Remove=\"„%s“ entfernen?\"\r\n_Plain=100 %, sicher\r\n"
         "Template Text=Vorlage\r\n",
         {}},
        {"missing key",
         "_Count=%d von %d\r\n_Remove=%s?\r\nTemplate Text=Vorlage\r\n",
         {"missing: _Plain=Sure?"}},
        {"unknown key and empty text",
         "_Count=%d von %d\r\n_Remove=%s?\r\n_Plain=\r\nTemplate Text=x\r\n_Removed=%s\r\n",
         {"empty (shows the key itself): _Plain",
          "unknown key (the program never looks it up): _Removed"}},
        {"written twice",
         "_Count=%d von %d\r\n_Remove=%s?\r\n_Plain=ja\r\nTemplate Text=x\r\n_COUNT=%d\r\n",
         {"written twice (the second is never read): _COUNT"}},
        {"wrong formats",
         "_Count=%s von %d\r\n_Remove=%s %d?\r\n_Plain=50 % davon\r\nTemplate Text=x\r\n",
         {"asks for (%s, %d) where English asks for (%d, %d): _Count=%s von %d",
          "asks for (%s, %d) where English asks for (%s): _Remove=%s %d?",
          "asks for (%d) where English asks for (): _Plain=50 % davon"}},
        {"one argument too few",
         "_Count=%d\r\n_Remove=%s\r\n_Plain=ja\r\nTemplate Text=x\r\n",
         {"asks for (%d) where English asks for (%d, %d): _Count=%d"}},
        {"written in UTF-8",
         "_Count=%d von %d\r\n_Remove=%s\r\n_Plain=gr\xC3\xBC\xC3\x9F\r\nTemplate Text=x\r\n",
         {"the file is written in UTF-8; the program reads code page 1252"}},
    };
    for (const auto& c : cases) {
        const TempFolder folder;
        // Code page 1252 bytes: the quotes of "„%s“" are 0x84 and 0x93.
        std::string section = c.section;
        for (auto [from, to] : {std::pair<const char*, char>{"„", '\x84'}, {"“", '\x93'}})
            for (auto at = section.find(from); at != std::string::npos; at = section.find(from))
                section.replace(at, std::string(from).size(), 1, to);
        folder.Write("planted.lng", "; a comment\r\n[String]\r\n" + section);
        const LanguageFile file = ReadLanguageFile(folder.File("planted.lng"));
        EXPECT_EQ(LanguageFileProblems(file, keys, english), c.problems) << c.name;
    }
}

}  // namespace
