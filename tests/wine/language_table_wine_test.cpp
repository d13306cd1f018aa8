// The language table with real files read by the platform's profile reader.

#include <gtest/gtest.h>

#include "settings/language_table.h"
#include "tests/wine/test_dialog.h"
#include "tests/wine/wine_test_support.h"

namespace {

// Returns 0 for every message, so the dialog's default handling does everything; the test needs
// only the template's controls.
INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return 0; }

class Language : public testing::Test {
protected:
    // The path points into a fresh folder, but the file exists only once Use writes it, which the
    // first lookup of the first test relies on.
    void SetUp() override { table.SetFile(folder.File("Uninst.lng")); }
    void Use(const std::string& content) { folder.Write("Uninst.lng", content); }

    TempFolder folder;
    LanguageTable table;
};

TEST_F(Language, MissingFileSectionOrKeyGivesTheKey) {
    EXPECT_EQ(table.GetText("_AppName"), "_AppName");
    Use("[Other]\r\n_AppName=Elsewhere\r\n");
    EXPECT_EQ(table.GetText("_AppName"), "_AppName");
    // An empty value counts as missing, so the key comes back.
    Use("[String]\r\n_AppName=\r\n_Other=x\r\n");
    EXPECT_EQ(table.GetText("_AppName"), "_AppName");
    EXPECT_EQ(table.GetText("_Missing\\n"), "_Missing\\n");  // keys are returned unconverted
    // A table never given a file also answers with the key.
    EXPECT_EQ(LanguageTable().GetText("_AppName"), "_AppName");
}

TEST_F(Language, ValuesAreFoundIgnoringCaseAndConverted) {
    Use("; comment\r\n[string]\r\n_appname = Program Remover \r\n"
        "_TwoLines=A\\r\\nB\r\n_Quoted=\"  padded  \"\r\n_Tab=a\\tb\\\\c\r\n");
    EXPECT_EQ(table.GetText("_AppName"), "Program Remover");
    EXPECT_EQ(table.GetText("_TWOLINES"), "A\r\nB");
    EXPECT_EQ(table.GetText("_Quoted"), "  padded  ");
    EXPECT_EQ(table.GetText("_Tab"), "a\\tb\\\\c");
}

TEST_F(Language, LongValuesAreCut) {
    Use("[String]\r\n_Long=" + std::string(70000, 'x') + "\r\n");
    // A 70000-character value comes back cut to 65534 characters.
    EXPECT_EQ(table.GetText("_Long"), std::string(65534, 'x'));
}

TEST_F(Language, FileIsReadAfreshOnEveryLookup) {
    Use("[String]\r\n_AppName=First\r\n");
    EXPECT_EQ(table.GetText("_AppName"), "First");
    // Rewriting the file between lookups changes the answer, so nothing is cached.
    Use("[String]\r\n_AppName=Second\r\n");
    EXPECT_EQ(table.GetText("_AppName"), "Second");
}

TEST_F(Language, TranslateWindowUsesEachTextAsKey) {
    // A line without a key: a window without text is left alone all the same.
    Use("[String]\r\nTest Dialog=Translated Dialog\r\nUninstall=Deinstallieren\r\n"
        "Inner=Inner\\nText\r\n=Filled\r\n");
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTestDialog),
                                     nullptr, NoDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    HWND group = GetDlgItem(dialog, kTestGroup);
    // A child of the group box, so the translation has to reach past the dialog's direct children.
    HWND grandchild = CreateWindowExA(0, "STATIC", "Inner", WS_CHILD, 0, 0, 10, 10, group, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    table.TranslateWindow(dialog);

    auto text = [&](int id) {
        char buffer[256] = {};
        GetWindowTextA(id ? GetDlgItem(dialog, id) : dialog, buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text(0), "Translated Dialog");
    EXPECT_EQ(text(kTestUninstall), "Deinstallieren");
    // A text with no line in the file is left unchanged.
    EXPECT_EQ(text(kTestUntranslated), "Remove From List");
    EXPECT_EQ(text(kTestEscaped), "Line\r\nBreak");
    // The "=Filled" line must not fill the empty control.
    EXPECT_EQ(text(kTestEmpty), "");
    EXPECT_EQ(text(kTestGroup), "Group");
    char inner[64] = {};
    GetWindowTextA(grandchild, inner, sizeof inner);
    // Here \n alone becomes a bare newline.
    EXPECT_EQ(std::string(inner), "Inner\nText");
    DestroyWindow(dialog);
}

}  // namespace
