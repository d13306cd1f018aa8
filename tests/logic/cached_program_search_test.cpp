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

}  // namespace
