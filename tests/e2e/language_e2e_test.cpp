// The texts the running program shows with and without a language file: the
// template texts or their translations on the buttons, and the keys or their
// texts in the scan's progress dialog and on the totals line. Which of the
// files beside it the program reads: its own, the user's language's, English.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/resource_ids.h"
#include "settings/language_text.h"
#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

namespace {

constexpr COLORREF kTotalsColour = RGB(180, 70, 0);
constexpr char kHintTemplateText[] = "Select Item and Click Uninstall Button to In Progress";

struct LanguageCase {
    const char* name;
    const char* language;  // the [String] section, or null for no language file
    const char* uninstall;
    const char* remove;
    const char* scanCaption;
    const char* scanStatus;
    const char* totals;  // for the fixture's two listed programs
};

// Listings and failure messages name the case by its name.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

const LanguageCase kLanguages[] = {
    {"NoLanguageFile", nullptr, "Uninstall", "Remove From List", "_thdWaiting",
     "_thdwaitwhilerefreshinfo", "_TotalTextFormat"},
    // A file that translates some texts: the others stay keys or template texts.
    {"PartlyTranslated",
     "Uninstall=Deinstallieren\r\n_thdWaiting=Bitte warten\r\n"
     "_TotalTextFormat=%d Programme installiert\r\n",
     "Deinstallieren", "Remove From List", "Bitte warten", "_thdwaitwhilerefreshinfo",
     "2 Programme installiert"},
    {"EmptySection", "", "Uninstall", "Remove From List", "_thdWaiting", "_thdwaitwhilerefreshinfo",
     "_TotalTextFormat"},
};

std::string DescribeWatch(const ProgramProcess::ScanDialogState& scan) {
    std::string text = scan.endedWhileWatched ? "ended while debugged;" : "detached;";
    text += " exceptions:";
    for (DWORD code : scan.exceptions) {
        char hex[16];
        std::snprintf(hex, sizeof hex, " %08lX", code);
        text += hex;
    }
    return text;
}

// Two listed programs and one that is not listed.
class TwoPrograms : public ProgramScenario {
protected:
    void SetUp() override {
        ProgramScenario::SetUp();
        for (const char* name : {"First", "Second"})
            ASSERT_TRUE(WriteUninstallKey(name, {StringValue("DisplayName", name),
                                                 StringValue("UninstallString", "un.exe")}));
        ASSERT_TRUE(WriteUninstallKey("Unlisted", {StringValue("DisplayName", "Unlisted")}));
    }
};

class LanguageTexts : public TwoPrograms, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTexts, ShowTranslationsOrKeys) {
    const LanguageCase& c = GetParam();
    if (c.language) WriteLanguageFile(c.language);
    ProgramProcess::ScanDialogState scan;
    const HWND mainWindow = StartProgramWatchingScan(scan);
    ASSERT_NE(mainWindow, nullptr) << program.Describe() << ", " << DescribeWatch(scan);

    ASSERT_TRUE(scan.seen) << "no progress dialog when the scan started";
    EXPECT_EQ(scan.caption, c.scanCaption);
    EXPECT_EQ(scan.status, c.scanStatus);
    EXPECT_EQ(WindowText(GetDlgItem(mainWindow, IDC_UNINSTALL)), c.uninstall);
    EXPECT_EQ(WindowText(GetDlgItem(mainWindow, IDC_REMOVE_FROM_LIST)), c.remove);
    EXPECT_EQ(WindowText(mainWindow), ExpectedTitle());  // never translated
    // The label paints the totals but keeps its window text.
    const HWND hint = GetDlgItem(mainWindow, IDC_HINT_LABEL);
    EXPECT_EQ(WindowText(hint), kHintTemplateText);
    ExpectLabelShows(hint, c.totals, kTotalsColour);
}

INSTANTIATE_TEST_SUITE_P(, LanguageTexts, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

// -- Which file ----------------------------------------------------------------

// The user's interface language as the system names it, in this process (a
// program started from here has the same).
std::string UserLanguage() {
    char name[16] = {};
    GetLocaleInfoA(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), LOCALE_SISO639LANGNAME, name,
                   sizeof name);
    return name;
}

class LanguageFileChoice : public TwoPrograms {
protected:
    void CopyShippedFiles(const std::vector<const char*>& languages) const {
        for (const char* language : languages) CopyShippedLanguageFile(language);
    }

    // The program's texts as it shows them: both buttons and the scan's caption.
    struct Shown {
        std::string uninstall, remove, scanCaption;
    };
    Shown StartAndRead() {
        ProgramProcess::ScanDialogState scan;
        const HWND mainWindow = StartProgramWatchingScan(scan);
        if (!mainWindow) {
            ADD_FAILURE() << program.Describe();
            return {};
        }
        return {WindowText(GetDlgItem(mainWindow, IDC_UNINSTALL)),
                WindowText(GetDlgItem(mainWindow, IDC_REMOVE_FROM_LIST)), scan.caption};
    }
    static Shown ShippedTexts(const std::string& language) {
        return {ShippedText(language, "Uninstall"), ShippedText(language, "Remove From List"),
                ShippedText(language, "_thdWaiting")};
    }
    static void ExpectShown(const Shown& shown, const Shown& expected) {
        EXPECT_EQ(shown.uninstall, expected.uninstall);
        EXPECT_EQ(shown.remove, expected.remove);
        EXPECT_EQ(shown.scanCaption, expected.scanCaption);
    }
};

// A file the user laid beside the program under its name wins over every
// shipped one, even the one for the user's language.
TEST_F(LanguageFileChoice, TheUsersOwnFileWins) {
    CopyShippedFiles({"en", "de", "fr", "es"});
    WriteLanguageFile("Uninstall=Own Uninstall\r\n_thdWaiting=Own caption\r\n");
    ExpectShown(StartAndRead(), {"Own Uninstall", "Remove From List", "Own caption"});
}

// Without one, the file of the user's language; the English one when there is
// none for it; none of them: the template texts and keys.
TEST_F(LanguageFileChoice, TheUsersLanguageThenEnglish) {
    const std::string user = UserLanguage();
    CopyShippedFiles({"en", "de", "fr", "es"});
    const bool shipped = user == "en" || user == "de" || user == "fr" || user == "es";
    ExpectShown(StartAndRead(), ShippedTexts(shipped ? user : "en"));
}

TEST_F(LanguageFileChoice, AnotherLanguagesFileAloneIsNotRead) {
    // A shipped language that is not the user's.
    const char* other = UserLanguage() == "de" ? "fr" : "de";
    CopyShippedFiles({other});
    ExpectShown(StartAndRead(), {"Uninstall", "Remove From List", "_thdWaiting"});
}

// The user's interface language comes from the system (under Wine from the
// locale the first program starts with): CTest runs this suite on its own in
// German, French, Spanish and Italian locales (tests/e2e/CMakeLists.txt),
// telling it the language to expect and the file that language gets; it
// passes over itself anywhere else.
class InterfaceLanguage : public LanguageFileChoice {
protected:
    void SetUp() override {
        const char* language = std::getenv("UNINSTALLER_TEST_UI_LANGUAGE");
        const char* file = std::getenv("UNINSTALLER_TEST_LANGUAGE_FILE");
        if (!language || !file) GTEST_SKIP() << "runs in a locale of its own only";
        language_ = language;
        file_ = file;
        TwoPrograms::SetUp();
        for (const char* name :
             {"Cafe Manager 3.0", "Litware Antivirus 2010", "Margie's Travel Planner 2.0"})
            ASSERT_TRUE(WriteUninstallKey(name, {StringValue("DisplayName", name),
                                                 StringValue("UninstallString", "un.exe")}));
    }
    std::string language_;
    std::string file_;
};

TEST_F(InterfaceLanguage, ShowsTheTextsOfItsFile) {
    ASSERT_EQ(UserLanguage(), language_) << "the locale did not reach the system";
    CopyShippedFiles({"en", "de", "fr", "es"});
    ProgramProcess::ScanDialogState scan;
    const HWND mainWindow = StartProgramWatchingScan(scan);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const Shown expected = ShippedTexts(file_);
    ExpectShown({WindowText(GetDlgItem(mainWindow, IDC_UNINSTALL)),
                 WindowText(GetDlgItem(mainWindow, IDC_REMOVE_FROM_LIST)), scan.caption},
                expected);
    // Five listed: the fixture's two and three more.
    ExpectLabelShows(GetDlgItem(mainWindow, IDC_HINT_LABEL),
                     FormatText(ShippedText(file_, "_TotalTextFormat"), 5L), kTotalsColour);
    SaveNamedScreenshot("main-window-" + language_ + ".png");
}

}  // namespace
