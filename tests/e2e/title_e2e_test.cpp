// The running program's title: the product name and version of the very file
// that runs, read from its version resource, whatever that resource holds.

#include "tests/e2e/scenario.h"

namespace {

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

class ProgramTitle : public ProgramScenario {};

// The copy carries the resource of other_version.rc instead of its own: every
// value there differs from every other and its only table is German, so a
// title made from any other value, table or file fails. (The title of the
// program as built is checked by the scenarios that start it.)
TEST_F(ProgramTitle, IsTheProductNameAndVersionOfTheRunningFile) {
    ASSERT_TRUE(GiveOtherVersionResource(Executable()));
    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(WindowText(mainWindow), "Anderes Produkt 7.2 Produkt");
}

}  // namespace
