#include "inventory/command_program.h"

#include <gtest/gtest.h>

#include "tests/logic/fake_program_search.h"
#include "tests/logic/shift_jis.h"

namespace {

using Texts = std::vector<std::string>;

TEST(ProgramCandidates, Table) {
    const std::string longWord(kLongestAnsiPath, 'a');
    const struct {
        std::string command;
        Texts candidates;
    } cases[] = {
        // The platform's own example of an unquoted path with spaces.
        {"c:\\program files\\sub dir\\program name",
         {"c:\\program", "c:\\program files\\sub", "c:\\program files\\sub dir\\program",
          "c:\\program files\\sub dir\\program name"}},
        {"\"C:\\Program Files\\App\\un.exe\" /x", {"C:\\Program Files\\App\\un.exe"}},
        {"\"C:\\App\\un.exe\"/S", {"C:\\App\\un.exe"}},
        {"  \t\"C:\\A B\\un.exe\"  ", {"C:\\A B\\un.exe"}},
        {"\" C:\\A B\\un.exe \" /x", {"C:\\A B\\un.exe"}},
        // A quote never closed runs to the end of the line.
        {"\"C:\\A B\\un.exe /x ", {"C:\\A B\\un.exe /x"}},
        // A quoted empty or blank word names nothing; later words are not tried.
        {"\"\" C:\\un.exe", {}},
        {"\" \t\" C:\\un.exe", {}},
        {"\"", {}},
        {"", {}},
        {" \t ", {}},
        // Tabs separate words; a run of blanks counts once; blanks around go.
        {"\tcmd.exe\t/c  echo \t", {"cmd.exe", "cmd.exe\t/c", "cmd.exe\t/c  echo"}},
        // A quote inside a word is text.
        {"C:\\x\"a b\"\\un.exe", {"C:\\x\"a", "C:\\x\"a b\"\\un.exe"}},
        {"MsiExec.exe /X{1234}", {"MsiExec.exe", "MsiExec.exe /X{1234}"}},
        // Texts beyond the ANSI path limit are left out.
        {longWord + " x", {longWord}},
        {longWord + "a x", {}},
        {"a " + longWord, {"a"}},
        {"\"" + longWord + "a\"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramCandidates(c.command), c.candidates) << c.command;
}

// A machine with the usual folders, programs in Program Files and on PATH, and
// copies planted where the platform's default search would look first.
FakeProgramSearch Machine() {
    FakeProgramSearch search;
    search.path =
        "C:\\Tools;.;bin;;\"C:\\Quoted Dir\";C:\\Trailing\\\\;\\Rooted;C:Drive;"
        "\\\\server\\share\\bin;%SystemRoot%\\Unexpanded";
    for (const char* file : {
             "C:\\Windows\\System32\\cmd.exe",
             "C:\\Windows\\System32\\notepad.exe",
             "C:\\Windows\\notepad.exe",
             "C:\\Windows\\regedit.exe",
             "C:\\Tools\\tool.exe",
             "C:\\Tools\\cmd.exe",
             "C:\\Quoted Dir\\quoted.exe",
             "C:\\Trailing\\trail.exe",
             "\\\\server\\share\\bin\\shared.exe",
             "C:\\Program Files\\App\\un.exe",
             "C:\\Program Files\\App\\setup.dat.exe",
             "C:/Slashes/un.exe",
             "\\\\server\\share\\un.exe",
             "C:\\Windows\\Installer\\{1234}.msi",
             "C:\\App\\un.",
             // Planted: beside this program (in Downloads) and in the current
             // folder, as relative names and as the folders that are never offered.
             "C:\\Users\\Me\\Downloads\\cmd.exe",
             "C:\\Users\\Me\\Downloads\\helper.exe",
             "cmd.exe",
             "helper.exe",
             ".\\helper.exe",
             "bin\\helper.exe",
             "C:helper.exe",
             "\\helper.exe",
             "Rooted\\rooted.exe",
             "\\Rooted\\rooted.exe",
             "Drive\\drive.exe",
             "C:Drive\\drive.exe",
             "%SystemRoot%\\Unexpanded\\env.exe",
         })
        search.AddFile(file);
    return search;
}

TEST(FindCommandProgram, Table) {
    const struct {
        const char* command;
        const char* program;
    } cases[] = {
        {"\"C:\\Program Files\\App\\un.exe\" /x", "C:\\Program Files\\App\\un.exe"},
        {"C:\\Program Files\\App\\un.exe /x", "C:\\Program Files\\App\\un.exe"},
        {"  \"C:\\Program Files\\App\\un.exe\"  ", "C:\\Program Files\\App\\un.exe"},
        {"\t\"C:\\Program Files\\App\\un.exe\"\t/x", "C:\\Program Files\\App\\un.exe"},
        {"C:\\Program Files\\App\\un /x", "C:\\Program Files\\App\\un.exe"},
        {"\"C:\\Program Files\\App\\UN\"", "C:\\Program Files\\App\\UN.exe"},
        {"\"C:\\Program Files\\App\\un.exe", "C:\\Program Files\\App\\un.exe"},
        {"\"C:\\Program Files\\App\\un.exe /x", ""},
        // A name with an extension gets no ".exe" (only "setup.dat.exe" exists).
        {"C:\\Program Files\\App\\setup.dat /S", ""},
        {"C:\\Tools\\tool.exe\t/x", "C:\\Tools\\tool.exe"},
        {"C:\\App\\un.", "C:\\App\\un."},
        {"C:/Slashes/un.exe /x", "C:/Slashes/un.exe"},
        {"\\\\server\\share\\un.exe /x", "\\\\server\\share\\un.exe"},
        // Bare names: the system folder, the Windows folder, then PATH.
        {"cmd.exe /c echo", "C:\\Windows\\System32\\cmd.exe"},
        {"CMD /c echo", "C:\\Windows\\System32\\CMD.exe"},
        {"notepad x.txt", "C:\\Windows\\System32\\notepad.exe"},
        {"regedit /s x.reg", "C:\\Windows\\regedit.exe"},
        {"tool -v", "C:\\Tools\\tool.exe"},
        {"\"quoted\"", "C:\\Quoted Dir\\quoted.exe"},
        {"trail", "C:\\Trailing\\trail.exe"},
        {"shared", "\\\\server\\share\\bin\\shared.exe"},
        // Relative PATH entries, and relative paths with a folder, are not used.
        {"rooted", ""},
        {"drive", ""},
        {"env", ""},
        // Absent everywhere; "MsiExec.exe /X{1234}" is a relative path, not a bare name.
        {"MsiExec.exe /X{1234}", ""},
        {"\"\" C:\\Tools\\tool.exe", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        const FakeProgramSearch search = Machine();
        EXPECT_EQ(FindCommandProgram(c.command, search), c.program) << c.command;
        for (const std::string& asked : search.asked)
            EXPECT_TRUE(IsFullyQualifiedPath(asked)) << c.command << " asked " << asked;
    }
}

TEST(FindCommandProgram, PlantedCopiesBesideTheProgramOrInTheCurrentFolderAreNeverChosen) {
    for (const char* command : {"cmd.exe /c del x", "cmd /c del x", "\"cmd.exe\" /c"}) {
        EXPECT_EQ(FindCommandProgram(command, Machine()), "C:\\Windows\\System32\\cmd.exe")
            << command;
    }
    // "helper.exe" exists only beside the program and in the current folder.
    for (const char* command : {"helper.exe", "helper /x", ".\\helper.exe", "bin\\helper.exe",
                                "C:helper.exe", "\\helper.exe", "\"helper.exe\""}) {
        const FakeProgramSearch search = Machine();
        EXPECT_EQ(FindCommandProgram(command, search), "") << command;
        for (const std::string& asked : search.asked)
            EXPECT_TRUE(IsFullyQualifiedPath(asked)) << command << " asked " << asked;
    }
}

TEST(FindCommandProgram, AsksForEachCandidateInTheOrderOfThePlatform) {
    const struct {
        const char* command;
        Texts asked;
    } cases[] = {
        {"c:\\program files\\sub dir\\program name",
         {"c:\\program.exe", "c:\\program files\\sub.exe",
          "c:\\program files\\sub dir\\program.exe",
          "c:\\program files\\sub dir\\program name.exe"}},
        // A found program does not end the search: a second one would make
        // the command ambiguous.
        {"C:\\Program Files\\App\\un.exe /x",
         {"C:\\Program.exe", "C:\\Program Files\\App\\un.exe",
          "C:\\Program Files\\App\\un.exe /x.exe"}},
        {"absent.exe",
         {"C:\\Windows\\System32\\absent.exe", "C:\\Windows\\absent.exe", "C:\\Tools\\absent.exe",
          "C:\\Quoted Dir\\absent.exe", "C:\\Trailing\\absent.exe",
          "\\\\server\\share\\bin\\absent.exe"}},
        {"C:\\x.y\\un", {"C:\\x.y\\un.exe"}},
        {"C:\\un.exe.", {"C:\\un.exe."}},
        {"C:\\un.exe\tx", {"C:\\un.exe", "C:\\un.exe\tx"}},
        {"bin\\un.exe x", {}},
    };
    for (const auto& c : cases) {
        const FakeProgramSearch search = Machine();
        FindCommandProgram(c.command, search);
        EXPECT_EQ(search.asked, c.asked) << c.command;
    }
}

// Files planted where an earlier text of an unquoted command leads: which
// program the command means is then a guess, and none is given.
TEST(LookUpCommandProgram, MoreThanOneCandidateNamingAFileIsAmbiguous) {
    using Outcome = ProgramLookup::Outcome;
    const struct {
        const char* command;
        Outcome outcome;
        const char* program;
    } cases[] = {
        {"C:\\Program Files\\Vendor Tool\\un.exe /x", Outcome::kAmbiguous, ""},
        {"C:\\Program Files\\App\\un.exe /x", Outcome::kAmbiguous, ""},
        // A bare name found, then the next text as a bare name too.
        {"tool x /y", Outcome::kAmbiguous, ""},
        // Quoted, the path is taken whole: one candidate.
        {"\"C:\\Program Files\\Vendor Tool\\un.exe\" /x", Outcome::kFound,
         "C:\\Program Files\\Vendor Tool\\un.exe"},
        // The first text alone, or texts where only one names a file.
        {"C:\\Program", Outcome::kFound, "C:\\Program.exe"},
        {"C:\\Tools\\tool.exe /x", Outcome::kFound, "C:\\Tools\\tool.exe"},
        // One bare name in several folders is no guess: the first folder's.
        {"cmd.exe /c echo", Outcome::kFound, "C:\\Windows\\System32\\cmd.exe"},
        {"C:\\no\\un.exe /x", Outcome::kNotFound, ""},
        {"", Outcome::kNotFound, ""},
    };
    for (const auto& c : cases) {
        FakeProgramSearch search = Machine();
        for (const char* planted :
             {"C:\\Program.exe", "C:\\Program Files\\Vendor.exe", "C:\\Tools\\tool x.exe",
              "C:\\Program Files\\Vendor Tool\\un.exe"})
            search.AddFile(planted);
        const ProgramLookup lookup = LookUpCommandProgram(c.command, search);
        EXPECT_EQ(lookup.outcome, c.outcome) << c.command;
        EXPECT_EQ(lookup.program, c.program) << c.command;
        EXPECT_EQ(FindCommandProgram(c.command, search), c.program) << c.command;
        // The second file found settles it: nothing after it is asked about.
        if (c.outcome == Outcome::kAmbiguous) {
            ASSERT_FALSE(search.asked.empty());
            EXPECT_TRUE(search.Holds(search.asked.back())) << c.command;
        }
    }
}

TEST(FindCommandProgram, SkipsMissingFoldersAndTrimsTheirBackslashes) {
    // Folders that fail to come back, or come back with a trailing backslash.
    FakeProgramSearch search = Machine();
    search.system = "";
    search.windows = "C:\\Windows\\";
    search.path = "";
    EXPECT_EQ(FindCommandProgram("regedit", search), "C:\\Windows\\regedit.exe");
    EXPECT_EQ(FindCommandProgram("cmd", search), "");
    search.windows = "C:";
    search.AddFile("C:\\root.exe");
    EXPECT_EQ(FindCommandProgram("root", search), "C:\\root.exe");
}

TEST(FindCommandProgram, MapsEachPathBeforeAskingAndGivesTheMappedPath) {
    // A 64-bit registration under WOW64: the system folder leads to Sysnative.
    FakeProgramSearch search = Machine();
    search.mapFrom = "C:\\Windows\\System32\\";
    search.mapTo = "C:\\Windows\\Sysnative\\";
    search.AddFile("C:\\Windows\\Sysnative\\msiexec.exe");
    EXPECT_EQ(FindCommandProgram("MsiExec.exe /X{1234}", search),
              "C:\\Windows\\Sysnative\\MsiExec.exe");
    EXPECT_EQ(FindCommandProgram("C:\\WINDOWS\\system32\\msiexec /x", search),
              "C:\\Windows\\Sysnative\\msiexec.exe");
    // Only the 32-bit copy exists: the 64-bit program is not there.
    EXPECT_EQ(FindCommandProgram("C:\\Windows\\System32\\notepad.exe", search), "");
    // Found in the Windows folder instead, which is not mapped.
    EXPECT_EQ(FindCommandProgram("notepad", search), "C:\\Windows\\notepad.exe");
}

// In a double-byte code page a character's second byte may equal the
// backslash: it neither ends a PATH entry's folder nor separates a file name.
TEST(FindCommandProgram, PathsAreReadByCharactersOfTheCodePage) {
    const std::string table = "\x95\x5C";  // one character
    FakeProgramSearch search = Machine();
    search.leadByte = ShiftJisLeadByte;
    search.path = "C:\\" + table + ";C:\\Tools\\" + table + "\\\\";
    search.AddFile("C:\\" + table + "\\dbcs.exe");
    search.AddFile("C:\\Tools\\" + table + "\\two.exe");
    search.AddFile("C:\\Windows\\System32\\" + table + ".exe");
    EXPECT_EQ(FindCommandProgram("dbcs /x", search), "C:\\" + table + "\\dbcs.exe");
    EXPECT_EQ(FindCommandProgram("two", search), "C:\\Tools\\" + table + "\\two.exe");
    // A bare name of that one character, with ".exe" added.
    EXPECT_EQ(FindCommandProgram(table + " /x", search),
              "C:\\Windows\\System32\\" + table + ".exe");
}

}  // namespace
