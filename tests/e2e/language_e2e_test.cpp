// The texts the running program shows with and without a language file: the
// template texts or their translations on the buttons, and the keys or their
// texts in the scan's progress dialog and on the totals line.

#include <cstdio>

#include "resources/resource_ids.h"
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

class LanguageTexts : public ProgramScenario, public testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        ProgramScenario::SetUp();
        for (const char* name : {"First", "Second"})
            ASSERT_TRUE(WriteUninstallKey(name, {StringValue("DisplayName", name),
                                                 StringValue("UninstallString", "un.exe")}));
        ASSERT_TRUE(WriteUninstallKey("Unlisted", {StringValue("DisplayName", "Unlisted")}));
    }
};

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

}  // namespace
