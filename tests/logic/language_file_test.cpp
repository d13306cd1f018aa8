/*
 * Checks, using a fixed folder and base name, which language files are tried and which of them is
 * picked. LanguageFileCandidates yields the program's own file, then a file for the interface
 * language when that language is usable, then English. ChooseLanguageFile takes the first
 * candidate that the given existence check accepts, and otherwise the first candidate, which is
 * the own file here.
 */
#include "settings/language_file.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr char kFolder[] = "C:\\Tools";
constexpr char kOwn[] = "C:\\Tools\\Remover.lng";
constexpr char kGerman[] = "C:\\Tools\\Remover.de.lng";
constexpr char kEnglish[] = "C:\\Tools\\Remover.en.lng";

TEST(LanguageFileCandidates, OwnFileThenInterfaceLanguageThenEnglish) {
    const struct {
        const char* language;
        std::vector<std::string> expected;
    } cases[] = {
        {"de", {kOwn, kGerman, kEnglish}},
        {"DE", {kOwn, kGerman, kEnglish}},
        {"en", {kOwn, kEnglish}},
        // Nothing but two letters becomes part of a file name.
        {"", {kOwn, kEnglish}},
        {"deu", {kOwn, kEnglish}},
        {"..", {kOwn, kEnglish}},
        {"d\\", {kOwn, kEnglish}},
    };
    // The language is quoted in the failure message so that an empty or odd code can still be
    // read.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFileCandidates(kFolder, "Remover", c.language), c.expected)
            << "\"" << c.language << "\"";
}

TEST(ChooseLanguageFile, FirstThatExistsOrTheOwnFile) {
    const std::vector<std::string> candidates = {kOwn, kGerman, kEnglish};
    const struct {
        std::set<std::string> present;
        const char* expected;
    } cases[] = {
        {{kOwn, kGerman, kEnglish}, kOwn},
        {{kGerman, kEnglish}, kGerman},
        {{kEnglish}, kEnglish},
        {{kOwn}, kOwn},
        // None: the own file's absence shows the keys.
        {{}, kOwn},
    };
    for (const auto& c : cases) {
        // The existence check is just a lookup in the case's set, so no file system is touched.
        const auto exists = [&](const std::string& path) { return c.present.count(path) > 0; };
        EXPECT_EQ(ChooseLanguageFile(candidates, exists), c.expected);
    }
    // An empty candidate list yields an empty name, even when every file exists.
    EXPECT_EQ(ChooseLanguageFile({}, [](const std::string&) { return true; }), "");
}

}  // namespace
