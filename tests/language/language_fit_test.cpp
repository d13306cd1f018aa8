// Every text of the shipped language files fits the control that shows it,
// in the dialogs' own font at 96 DPI: the template texts as the translation
// sets them, and the texts the program puts into controls later (the scan's
// status and button, the totals line, the search box's hint). Menus and
// notices size themselves and are not measured.

#include <gtest/gtest.h>

#include <windows.h>

#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "tests/language/language_keys.h"
#include "tests/support/text_fit.h"
#include "tests/wine/wine_test_support.h"

namespace {

constexpr const char* kShippedLanguages[] = {"en", "de", "fr", "es"};
constexpr int kDialogDpi = 96;
constexpr LONG kCaptionWeight = 900;
// The skinned help button's gap left of its icon and between icon and caption.
constexpr int kIconGap = 3;
// More programs than a computer holds, as wide as the totals line gets.
constexpr long kManyPrograms = 9999;

std::string ShippedFile(const std::string& language) {
    return WindowsPath(LANGUAGE_FILES_DIR) + "\\Uninstaller." + language + ".lng";
}

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The program's labels draw in a heavy variant of the dialog's font.
bool IsCaptionLabel(int dialogId, int controlId) {
    return dialogId == IDD_MAIN_DIALOG &&
           (controlId == IDC_HINT_LABEL || controlId == IDC_DETAILS_CAPTION);
}

class Font {
public:
    explicit Font(HFONT font) : font_(font) {}
    ~Font() { DeleteObject(font_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT Get() const { return font_; }

private:
    HFONT font_;
};

HFONT HeavyVariant(HFONT font) {
    LOGFONTA description = {};
    GetObjectA(font, sizeof description, &description);
    description.lfWeight = kCaptionWeight;
    return CreateFontIndirectA(&description);
}

// Texts the program sets into controls after the translation.
struct LaterText {
    int dialogId;
    int controlId;
    const char* key;
    std::vector<FormatArgument> arguments;
};
const LaterText kLaterTexts[] = {
    {IDD_SCAN_PROGRESS, IDC_SCAN_STATUS, "_thdwaitwhilerefreshinfo", {}},
    {IDD_SCAN_PROGRESS, IDC_SCAN_STATUS, "_thdcompleted", {}},
    {IDD_SCAN_PROGRESS, IDCANCEL, "_thdStop", {}},
    {IDD_MAIN_DIALOG, IDC_HINT_LABEL, "_TotalTextFormat", {kManyPrograms}},
    {IDD_MAIN_DIALOG, IDC_HINT_LABEL, "_ShowingFormat", {kManyPrograms, kManyPrograms}},
    {IDD_MAIN_DIALOG, IDC_SEARCH_BOX, "_SearchCue", {}},
};

// The texts that do not fit, described; the dialogs are translated with the
// file as the program translates them.
std::vector<std::string> TextsThatDoNotFit(const std::string& languageFile) {
    LanguageTable table;
    table.SetFile(languageFile);
    const ProgramDialogs dialogs;
    for (const int dialog : {IDD_MAIN_DIALOG, IDD_HELP_BAR, IDD_SCAN_PROGRESS})
        table.TranslateWindow(dialogs.Dialog(dialog));

    std::vector<std::string> problems;
    const auto check = [&](int dialogId, HWND control, const std::string& text) {
        const HWND dialog = dialogs.Dialog(dialogId);
        const int id = GetDlgCtrlID(control);
        const auto dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        const Font heavy(HeavyVariant(dialogFont));
        const HFONT font = IsCaptionLabel(dialogId, id) ? heavy.Get() : dialogFont;
        TextPlace place = PlaceOf(control, kDialogDpi);
        if (dialogId == IDD_HELP_BAR && id == IDC_HELP_BUTTON) {
            // Drawn by the program: its small icon, then the caption.
            place.style = (place.style & ~BS_TYPEMASK) | BS_OWNERDRAW;
            place.leadingImage = kIconGap + GetSystemMetrics(SM_CXSMICON) + kIconGap;
        }
        if (!MeasureOverflow(place, text, font).Fits())
            problems.push_back("dialog " + std::to_string(dialogId) + ", control " +
                               std::to_string(id) + ": " + Describe(place, text, font));
    };
    for (const auto& control : dialogs.TextControls())
        check(control.dialogId, control.window, TextOf(control.window));
    for (const LaterText& later : kLaterTexts)
        check(later.dialogId, GetDlgItem(dialogs.Dialog(later.dialogId), later.controlId),
              FormatText(table.GetText(later.key), later.arguments));
    return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

class TranslatedDialogs : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(dpi, kDialogDpi) << "the texts are measured at 100 % screen scale";
    }
};

TEST_P(TranslatedDialogs, FitEveryControl) {
    ASSERT_TRUE(FileExists(ShippedFile(GetParam()))) << ShippedFile(GetParam());
    const std::vector<std::string> problems = TextsThatDoNotFit(ShippedFile(GetParam()));
    EXPECT_TRUE(problems.empty()) << ShippedFile(GetParam()) << Lines(problems);
}

INSTANTIATE_TEST_SUITE_P(, TranslatedDialogs, testing::ValuesIn(kShippedLanguages),
                         [](const auto& info) { return std::string(info.param); });

// The check on the English file with texts too long for their controls
// planted in it (the first of two entries is the one read): a button's, a
// wrapped text's and a formatted totals line's.
TEST_F(TranslatedDialogs, TooLongTextsPlantedAreNamed) {
    std::string english;
    for (const std::string& line : ReadLines(ShippedFile("en")))
        if (line != "[String]") english += line + "\r\n";
    const TempFolder folder;
    folder.Write(
        "planted.lng",
        "[String]\r\n"
        "Uninstall=Das Programm jetzt deinstallieren\r\n"
        "Select a Item and Click Uninstall to Progress=Bitte waehlen Sie zuerst ein "
        "Programm aus der Liste und klicken Sie dann auf Deinstallieren.\r\n"
        "_TotalTextFormat=Insgesamt sind auf diesem Computer %d Programme installiert\r\n" +
            english);
    const std::vector<std::string> problems = TextsThatDoNotFit(folder.File("planted.lng"));
    ASSERT_EQ(problems.size(), 3u) << Lines(problems);
    EXPECT_NE(problems[0].find("\"Das Programm jetzt deinstallieren\" needs"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("\"Bitte waehlen Sie zuerst"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("\"Insgesamt sind auf diesem Computer 9999"), std::string::npos)
        << problems[2];
}

}  // namespace
