// A library planted beside the program under the name of a system library
// that the program loads is never taken. Wine prefers its builtin libraries to
// any file, so for these runs its per-program settings tell it to prefer
// native files for shfolder.dll: its loader then searches by name as Windows
// does, from the program's folder on, and the program as it was before it
// loaded system libraries by full path took the plant. (The override must sit
// in the registry: Wine reads WINEDLLOVERRIDES from the environment it was
// started with, not from the one a Windows process hands to its child.)

#include <string>

#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"
#include "tests/e2e/scenario.h"
#include "tests/support/uninstall_registrations.h"

namespace {

constexpr char kPlantedLibrary[] = "shfolder.dll";
constexpr char kPlantedModule[] = "shfolder";  // its name in Wine's load-order settings
constexpr char kMarkerSuffix[] = ".loaded";    // left by the plant when it is loaded
constexpr char kWineProgramSettings[] = "Software\\Wine\\AppDefaults";

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Deletes the current user's key when it holds neither values nor subkeys.
void DeleteKeyIfEmpty(const std::string& path) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS)
        return;
    const UniqueRegKey key(opened);
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
        subkeys == 0 && values == 0)
        RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

// Wine's load order for one program and one library set to "native,builtin"
// until the object goes.
class NativeFirstLoadOrder {
public:
    NativeFirstLoadOrder(const std::string& programFileName, const char* module)
        : programKey_(std::string(kWineProgramSettings) + "\\" + programFileName), module_(module) {
        HKEY overrides = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, OverridesKey().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &overrides, nullptr) != ERROR_SUCCESS)
            return;
        const UniqueRegKey owner(overrides);
        constexpr char kNativeFirst[] = "native,builtin";
        set_ = RegSetValueExA(overrides, module_, 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(kNativeFirst),
                              sizeof kNativeFirst) == ERROR_SUCCESS;
    }
    ~NativeFirstLoadOrder() {
        HKEY overrides = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, OverridesKey().c_str(), 0, KEY_SET_VALUE,
                          &overrides) == ERROR_SUCCESS) {
            const UniqueRegKey owner(overrides);
            RegDeleteValueA(overrides, module_);
        }
        // Keys that held other settings before stay.
        DeleteKeyIfEmpty(OverridesKey());
        DeleteKeyIfEmpty(programKey_);
        DeleteKeyIfEmpty(kWineProgramSettings);
    }
    NativeFirstLoadOrder(const NativeFirstLoadOrder&) = delete;
    NativeFirstLoadOrder& operator=(const NativeFirstLoadOrder&) = delete;

    explicit operator bool() const { return set_; }

private:
    std::string OverridesKey() const { return programKey_ + "\\DllOverrides"; }

    std::string programKey_;
    const char* module_;
    bool set_ = false;
};

class PlantedLibrary : public ProgramScenario {
protected:
    std::string ProgramFileName() const {
        const std::string executable = Executable();
        return executable.substr(executable.find_last_of('\\') + 1);
    }
    std::string BesideProgram(const std::string& name) const {
        const std::string executable = Executable();
        return executable.substr(0, executable.find_last_of('\\') + 1) + name;
    }
};

TEST_F(PlantedLibrary, TheProgramRunsWithoutTakingIt) {
    // Every listed entry's icon path goes through the folder macros, which
    // ask shfolder.dll for the shell folders.
    ASSERT_TRUE(WriteUninstallKey(
        "Sample",
        {StringValue("DisplayName", "Sample 1.0"), StringValue("UninstallString", "un.exe"),
         StringValue("DisplayIcon", "%Windows%\\notepad.exe")}));
    const std::string planted = BesideProgram(kPlantedLibrary);
    ASSERT_TRUE(CopyFileA(WindowsPath(PLANTED_SHFOLDER_DLL).c_str(), planted.c_str(), FALSE))
        << PLANTED_SHFOLDER_DLL;

    const NativeFirstLoadOrder nativeFirst(ProgramFileName(), kPlantedModule);
    ASSERT_TRUE(nativeFirst);

    const HWND mainWindow = StartProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    EXPECT_EQ(ProgramList(mainWindow).ItemCount(), 1) << "the scan has listed the entry";
    PressEscape(mainWindow);
    EXPECT_EQ(program.WaitForExit(), 2u);
    EXPECT_FALSE(Exists(planted + kMarkerSuffix)) << "the program loaded " << planted;
}

}  // namespace
