/*
 * Tests macro substitution in paths against fake platforms. SubstituteFolderMacros replaces folder
 * names such as %Windows%, the shell folders and %ModulePath% with answers from a MacroPlatform,
 * and it asks only for the folders that the text names. FolderMacros keeps the answers it got when
 * it was constructed. SubstituteEnvironmentMacros builds macros from the platform's environment
 * block, and PathExpander reads that block only when a reference is left after the folder macros.
 * The last test splits a module path into its folder and its base name.
 */
#include "settings/path_macros.h"
#include "settings/module_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/logic/fake_macro_platform.h"
#include "tests/logic/shift_jis.h"

namespace {

// Names match ignoring case, and each macro is replaced once: the second %Windows% stays.
// %WindowsDirectory% gives the same folder as %Windows%.
TEST(FolderMacros, ReplaceFirstOccurrenceIgnoringCase) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%Windows%\\notepad.exe", "C:\\WINDOWS\\notepad.exe"},
        {"%WINDOWS%\\a", "C:\\WINDOWS\\a"},
        {"%windows%\\a", "C:\\WINDOWS\\a"},
        // The shorter name is not found inside the longer one.
        {"%WindowsDirectory%\\a", "C:\\WINDOWS\\a"},
        {"%Windows%;%Windows%", "C:\\WINDOWS;%Windows%"},
        {"%LocalAppData%\\x", "C:\\ProgramData\\x"},
        {"%CommonAppData%\\x", "C:\\ProgramData\\x"},
        {"%AppData%|%Personal%", "C:\\Users\\Ann\\AppData\\Roaming|C:\\Users\\Ann\\Documents"},
        {"%TempDirectory%\\f.tmp", "C:\\TEMP\\f.tmp"},
        {"%SystemDirectory%\\x.dll", "C:\\WINDOWS\\system32\\x.dll"},
        {"%ModulePath%\\common.xml", "C:\\Tools\\common.xml"},
        {"%Unknown%\\a", "%Unknown%\\a"},
        {"", ""},
        // Text around a match keeps its case.
        {"Pre%WINDOWS%Post", "PreC:\\WINDOWSPost"},
    };
    FakeMacroPlatform platform;
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteFolderMacros(c.text, platform), c.expected) << c.text;
}

TEST(FolderMacros, MissingShellFoldersStayAsWritten) {
    FakeMacroPlatform platform;
    // The four shell-folder macros stay as written, while the other five still expand from their
    // own answers.
    platform.personal = platform.appData = platform.commonAppData = "";
    EXPECT_EQ(
        SubstituteFolderMacros("%Personal%|%AppData%|%CommonAppData%|%LocalAppData%", platform),
        "%Personal%|%AppData%|%CommonAppData%|%LocalAppData%");
    EXPECT_EQ(SubstituteFolderMacros("%Windows%|%WindowsDirectory%|%SystemDirectory%|"
                                     "%TempDirectory%|%ModulePath%",
                                     platform),
              "C:\\WINDOWS|C:\\WINDOWS|C:\\WINDOWS\\system32|C:\\TEMP|C:\\Tools");
}

TEST(FolderMacros, OnlyOneTrailingBackslashIsDropped) {
    FakeMacroPlatform platform;
    // Of the two trailing backslashes only one is dropped, so "C:\\WINDOWS\\" remains. A folder
    // that is a single backslash is empty after the drop, and its macro is left in the text.
    platform.windows = "C:\\WINDOWS\\\\";
    platform.temp = "\\";  // nothing left: not entered
    EXPECT_EQ(SubstituteFolderMacros("%Windows%|%TempDirectory%", platform),
              "C:\\WINDOWS\\|%TempDirectory%");
}

// A platform that notes which folders it was asked for.
struct NotingMacroPlatform final : MacroPlatform {
    FakeMacroPlatform answers;
    // Mutable because every override is const; as a set it records which folders were asked for,
    // not how often.
    mutable std::set<std::string> asked;

    std::string WindowsDirectory() const override { return Note("windows", answers.windows); }
    std::string SystemDirectory() const override { return Note("system", answers.system); }
    std::string TempDirectory() const override { return Note("temp", answers.temp); }
    std::string ShellFolder(int csidl) const override {
        return Note("shell " + std::to_string(csidl), answers.ShellFolder(csidl));
    }
    std::string ModuleFilePath() const override { return Note("module", answers.module); }
    std::string EnvironmentBlock() const override {
        return Note("environment", answers.environment);
    }
    std::string Note(const std::string& what, const std::string& answer) const {
        asked.insert(what);
        return answer;
    }
};

// %SystemRoot% is no folder macro and %Unknown% is no macro at all, so a text with only those
// causes no query.
TEST(FolderMacros, AskOnlyForTheFoldersATextNames) {
    const struct {
        const char* text;
        std::set<std::string> asked;
    } cases[] = {
        {"%ModulePath%\\common.xml", {"module"}},
        {"%WINDOWSDIRECTORY%\\a|%Windows%", {"windows"}},
        {"%LocalAppData%\\x", {"shell 35"}},
        {"%AppData%|%TempDirectory%", {"shell 26", "temp"}},
        {"C:\\plain\\path.exe", {}},
        {"%Unknown%|%SystemRoot%", {}},
    };
    for (const auto& c : cases) {
        NotingMacroPlatform platform;
        SubstituteFolderMacros(c.text, platform);
        EXPECT_EQ(platform.asked, c.asked) << c.text;
    }
}

// The folders are read once, when FolderMacros is constructed: a later change to the answers does
// not reach Substitute, and %SystemDirectory% still gives the first answer.
TEST(FolderMacros, KeepTheFoldersTheyWereGiven) {
    NotingMacroPlatform platform;
    const FolderMacros folders(platform);
    EXPECT_EQ(folders.Substitute("%Windows%\\a"), "C:\\WINDOWS\\a");
    platform.answers.windows = "D:\\Elsewhere";
    EXPECT_EQ(folders.Substitute("%WindowsDirectory%\\b"), "C:\\WINDOWS\\b");
    EXPECT_EQ(folders.Substitute("%SystemDirectory%"), "C:\\WINDOWS\\system32");
}

// Folder macros go first, so %ModulePath% alone never reads the environment. Any %...% still left,
// even an unknown one, makes the expander read the block.
TEST(PathExpander, ReadsTheEnvironmentOnlyForAReferenceLeftAfterTheFolders) {
    const struct {
        const char* text;
        const char* expanded;
        bool environmentRead;
    } cases[] = {
        {"C:\\App\\app.exe", "C:\\App\\app.exe", false},
        {"%ModulePath%\\app.exe", "C:\\Tools\\app.exe", false},
        {"%SystemRoot%\\app.exe", "C:\\WINDOWS\\app.exe", true},
        {"%Unknown%\\app.exe", "%Unknown%\\app.exe", true},
    };
    for (const auto& c : cases) {
        NotingMacroPlatform platform;
        const PathExpander expander(platform);
        EXPECT_EQ(expander.Expand(c.text), c.expanded) << c.text;
        EXPECT_EQ(platform.asked.count("environment") == 1, c.environmentRead) << c.text;
    }
}

// In a double-byte code page the last byte of a folder may be the second byte
// of a character (0x95 0x5C): it is no backslash and stays.
TEST(PathMacros, TrailingBackslashIsACharacterOfTheCodePage) {
    const std::string table = "\x95\x5C";
    FakeMacroPlatform platform;
    // With 0x95 reported as a lead byte, the Windows folder ends in a trail byte that is kept. The
    // temp folder's real trailing backslash is dropped, so both give the same folder followed by
    // "\\b".
    platform.leadByte = ShiftJisLeadByte;
    platform.windows = "C:\\" + table;
    platform.temp = "C:\\" + table + "\\";
    // The environment gets the same pair: Tool ends in the trail byte and Trail adds a real
    // backslash, and both expand alike.
    platform.environment = EnvironmentOf({"Tool=D:\\" + table, "Trail=D:\\" + table + "\\"});
    EXPECT_EQ(SubstituteFolderMacros("%Windows%\\a|%TempDirectory%\\b", platform),
              "C:\\" + table + "\\a|C:\\" + table + "\\b");
    EXPECT_EQ(SubstituteEnvironmentMacros("%Tool%\\a|%Trail%\\b", platform),
              "D:\\" + table + "\\a|D:\\" + table + "\\b");
    const PathExpander expander(platform);
    EXPECT_EQ(expander.Expand("%Windows%\\x|%Tool%\\y"),
              "C:\\" + table + "\\x|D:\\" + table + "\\y");
}

TEST(EnvironmentMacros, BuildsMacrosFromTwoPieceStrings) {
    FakeMacroPlatform platform;
    // As these cases show, an entry is made of the non-empty runs between '=' signs, so
    // "=C:=C:\\work" names C: with the value C:\\work. Trail's own trailing backslash is dropped,
    // so %Trail%\\f gives D:\\dir\\f.
    platform.environment = EnvironmentOf({
        "SystemRoot=C:\\WINDOWS", "Trail=D:\\dir\\",
        "Inner=a=b",     // three pieces: no macro
        "Empty=",        // one piece: no macro
        "Edge=value==",  // "=" only at the end: two pieces
        "=C:=C:\\work",  // per-drive directory
    });
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%SystemRoot%\\x.exe", "C:\\WINDOWS\\x.exe"},
        {"%SYSTEMROOT%\\x.exe", "C:\\WINDOWS\\x.exe"},
        {"%Trail%\\f", "D:\\dir\\f"},
        {"%Inner%|%Empty%", "%Inner%|%Empty%"},
        {"%Edge%", "value"},
        {"%C:%\\f", "C:\\work\\f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteEnvironmentMacros(c.text, platform), c.expected) << c.text;
}

TEST(EnvironmentMacros, EmptyBlockChangesNothing) {
    FakeMacroPlatform platform;
    // An empty block, one with only terminators, and one where a zero comes before "A=1" all hold
    // no entries, so %A% stays.
    for (const std::string& block :
         {std::string(), std::string(2, '\0'), std::string("\0A=1\0\0", 6)}) {
        platform.environment = block;
        EXPECT_EQ(SubstituteEnvironmentMacros("%A%", platform), "%A%");
    }
}

// The folder is cut at the last backslash and keeps no trailing one, even for a drive root. The
// base name loses only its last extension, and a dot in a folder name is ignored.
TEST(ModulePaths, FolderAndBaseName) {
    const struct {
        const char* path;
        const char* folder;
        const char* baseName;
    } cases[] = {
        {"C:\\Tools\\Cleanup\\Uninst.exe", "C:\\Tools\\Cleanup", "Uninst"},
        {"C:\\Uninst.exe", "C:", "Uninst"},
        {"\\\\server\\share\\dir\\app.exe", "\\\\server\\share\\dir", "app"},
        {"C:\\dir.v2\\my.app.exe", "C:\\dir.v2", "my.app"},
        {"C:\\dir\\noext", "C:\\dir", "noext"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
        EXPECT_EQ(BaseNameOfPath(c.path), c.baseName) << c.path;
    }
}

}  // namespace
