#include "inventory/cached_program_search.h"

#include <gtest/gtest.h>

#include "tests/logic/fake_program_search.h"

namespace {

// A scan looks for the same program for thousands of registrations: the file
// system hears about each path once, whatever its spelling.
TEST(CachedProgramSearch, AsksOncePerPathAndAnswersAsTheFileSystemDid) {
    FakeProgramSearch files;
    files.AddFile("C:\\Windows\\System32\\msiexec.exe");
    const CachedProgramSearch cached(files);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FindCommandProgram("MsiExec.exe /X{" + std::to_string(i) + "}", cached),
                  "C:\\Windows\\System32\\MsiExec.exe");
        EXPECT_EQ(FindCommandProgram("C:\\no\\un.exe", cached), "");
    }
    EXPECT_TRUE(cached.IsFile("c:\\windows\\system32\\MSIEXEC.EXE"));
    EXPECT_EQ(files.asked,
              (std::vector<std::string>{"C:\\Windows\\System32\\MsiExec.exe", "C:\\no\\un.exe"}));
}

// Whether a drive leads over the network is asked once per drive (the
// platform's answer costs a call into the system each time); a UNC path is
// remote without asking.
TEST(CachedProgramSearch, AsksOncePerDriveWhetherItIsRemote) {
    FakeProgramSearch files;
    files.remoteDrives = "N";
    const CachedProgramSearch cached(files);
    const struct {
        const char* path;
        bool remote;
    } cases[] = {
        {"C:\\Program Files\\A\\a.exe", false},
        {"c:\\Program Files\\B\\b.exe", false},
        {"N:\\Apps\\c.exe", true},
        {"n:\\Apps\\d.exe", true},
        {"\\\\server\\share\\e.exe", true},
        {"//server/share/f.exe", true},
        {"relative\\g.exe", false},
        {"C:\\Program Files\\A\\a.exe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(cached.IsRemote(c.path), c.remote) << c.path;
    EXPECT_EQ(files.askedRemote, (std::vector<std::string>{"C:\\", "N:\\", "relative\\g.exe"}));
}

}  // namespace
