// The running program's title: the product name and version of the very file
// that runs, read from its version resource, whatever that resource holds.

#include "tests/e2e/scenario.h"

namespace {

struct TitleCase {
    const char* name;
    // The copy carries the resource of other_version.rc instead of its own:
    // every value there differs from every other, so a title made from any
    // other value or table fails.
    bool otherResource;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

const TitleCase kTitleCases[] = {
    {"AsBuilt", false},
    {"OtherResource", true},
};

// Replaces the executable's version resource by `data`; true when the file was
// rewritten.
bool ReplaceVersionResource(const std::string& executable, const void* data, DWORD size) {
    HANDLE update = BeginUpdateResourceA(executable.c_str(), FALSE);
    if (!update) return false;
    // The program's resources are American English.
    const bool replaced = UpdateResourceA(update, RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO),
                                          MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                          const_cast<void*>(data), size) != FALSE;
    return EndUpdateResourceA(update, !replaced) != FALSE && replaced;
}

// The version resource of other_version.rc, built into a library of its own.
bool GiveOtherVersionResource(const std::string& executable) {
    HMODULE library =
        LoadLibraryExA(WindowsPath(OTHER_VERSION_DLL).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!library) return false;
    HRSRC resource = FindResourceA(library, MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION);
    const void* data = resource ? LockResource(LoadResource(library, resource)) : nullptr;
    const bool given =
        data && ReplaceVersionResource(executable, data, SizeofResource(library, resource));
    FreeLibrary(library);
    return given;
}

class ProgramTitle : public ProgramScenario, public testing::WithParamInterface<TitleCase> {};

TEST_P(ProgramTitle, IsTheProductNameAndVersionOfTheRunningFile) {
    const TitleCase& c = GetParam();
    if (c.otherResource) {
        ASSERT_TRUE(GiveOtherVersionResource(Executable()));
        ASSERT_EQ(VersionString(Executable(), "ProductName"), "Anderes Produkt");
    }
    const std::string name = VersionString(Executable(), "ProductName");
    const std::string version = VersionString(Executable(), "ProductVersion");
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(version.empty());

    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(WindowText(mainWindow), name + " " + version);
}

INSTANTIATE_TEST_SUITE_P(, ProgramTitle, testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
