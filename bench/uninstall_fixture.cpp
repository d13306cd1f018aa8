#include "bench/uninstall_fixture.h"

#include <windows.h>

#include <shlwapi.h>

#include <cstdint>
#include <cstdio>

#include "framework/unique_handle.h"
#include "framework/wow64.h"
#include "inventory/uninstall_entry.h"
#include "registry/unique_reg_key.h"

namespace {

constexpr char kBenchFolder[] = "C:\\Program Files\\Bench";

// The kinds of registration, by their share of every hundred.
enum class Kind { kUnlisted, kInstaller, kOwnIcon, kMissingIcon, kUninstallerOnly };

Kind KindOf(int index) {
    const int slot = index % 100;
    if (slot == 0) return Kind::kUnlisted;
    if (slot <= 40) return Kind::kInstaller;
    if (slot <= 80) return Kind::kOwnIcon;
    if (slot <= 90) return Kind::kMissingIcon;
    return Kind::kUninstallerOnly;
}

constexpr const char* kPublishers[] = {"Contoso Ltd.",    "Fabrikam, Inc.", "Northwind Traders",
                                       "Adventure Works", "Tailspin Toys",  "Litware, Inc."};
constexpr const char* kProducts[] = {"Editor", "Viewer",      "Runtime", "Toolkit",
                                     "Player", "Driver Pack", "Studio",  "Backup"};

// A product code that is the same for the same index on every run.
std::string ProductCode(int index) {
    std::uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char code[40];
    std::snprintf(code, sizeof code, "{%08lX-%04X-%04X-%04X-%04X%08lX}",
                  static_cast<unsigned long>(x >> 32), static_cast<unsigned>(x >> 16) & 0xFFFF,
                  static_cast<unsigned>(x) & 0xFFFF, static_cast<unsigned>(index) & 0xFFFF,
                  static_cast<unsigned>(x >> 48) ^ 0x4D2, static_cast<unsigned long>(x));
    return code;
}

std::string Numbered(const char* format, int index) {
    char text[MAX_PATH];
    std::snprintf(text, sizeof text, format, index);
    return text;
}

std::string ProgramFolder(int index) {
    return std::string(kBenchFolder) + Numbered("\\App%05d", index);
}

void SetString(HKEY key, const char* name, const std::string& value) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void SetNumber(HKEY key, const char* name, DWORD value) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// A hard link costs no disk space; a copy serves where links are not offered.
bool PlaceFile(const std::string& source, const std::string& target) {
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    return CreateHardLinkA(target.c_str(), source.c_str(), nullptr) ||
           CopyFileA(source.c_str(), target.c_str(), TRUE);
}

bool PlaceProgramFile(const std::string& templateFolder, int index, const char* name,
                      const char* templateName) {
    const std::string folder = ProgramFolder(index);
    CreateDirectoryA(folder.c_str(), nullptr);
    return PlaceFile(templateFolder + "\\" + templateName, folder + "\\" + name);
}

// The values every registration carries, as installers write them.
void WriteCommonValues(HKEY key, int index, const std::string& name) {
    SetString(key, "DisplayName", name);
    SetString(key, "DisplayVersion", Numbered("%d.", 1 + index % 9) + Numbered("%d.0", index % 40));
    SetString(key, "Publisher", kPublishers[index % (sizeof kPublishers / sizeof *kPublishers)]);
    SetString(key, "InstallLocation", ProgramFolder(index) + "\\");
    SetString(key, "URLInfoAbout", Numbered("https://www.example.com/products/%d", index));
    SetString(key, "InstallDate", Numbered("202401%02d", 1 + index % 28));
    SetNumber(key, "EstimatedSize", 1024 + static_cast<DWORD>(index) * 37 % 500000);
}

enum class Written { kFailed, kUnlisted, kListed };

// One registration in ten is the current user's.
constexpr int kPerUserSlot = 7;
constexpr char kBranchParent[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr char kBranchName[] = "Uninstall";

UniqueRegKey CreateBranch(HKEY root, REGSAM view) {
    HKEY created = nullptr;
    if (RegCreateKeyExA(root, kUninstallBranch, 0, nullptr, 0, KEY_WRITE | view, nullptr, &created,
                        nullptr) != ERROR_SUCCESS)
        return {};
    return UniqueRegKey(created);
}

// Deleted through its parent opened in the view: a path alone would reach
// the 32-bit view only.
void DeleteBranch(HKEY root, REGSAM view) {
    HKEY parent = nullptr;
    if (RegOpenKeyExA(root, kBranchParent, 0, KEY_ALL_ACCESS | view, &parent) != ERROR_SUCCESS)
        return;
    const UniqueRegKey owned(parent);
    SHDeleteKeyA(parent, kBranchName);
}

Written WriteRegistration(HKEY branch, int index, const std::string& templateFolder,
                          bool& filesPlaced) {
    const Kind kind = KindOf(index);
    const char* product = kProducts[index % (sizeof kProducts / sizeof *kProducts)];
    const std::string name = std::string("Bench ") + product + Numbered(" %05d", index);
    const std::string subkey = kind == Kind::kInstaller ? ProductCode(index) : name;

    HKEY created = nullptr;
    if (RegCreateKeyExA(branch, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created,
                        nullptr) != ERROR_SUCCESS)
        return Written::kFailed;
    const UniqueRegKey key(created);
    WriteCommonValues(key.get(), index, name);

    const std::string folder = ProgramFolder(index);
    const std::string uninstaller = "\"" + folder + "\\uninst.exe\" /S";
    switch (kind) {
        case Kind::kUnlisted:
            // No uninstall command: half of them are system components too.
            if (index / 100 % 2) SetNumber(key.get(), "SystemComponent", 1);
            return Written::kUnlisted;
        case Kind::kInstaller:
            SetString(key.get(), "UninstallString", "MsiExec.exe /X" + ProductCode(index));
            SetString(key.get(), "ModifyPath", "MsiExec.exe /I" + ProductCode(index));
            SetString(key.get(), "InstallSource", "C:\\Users\\Public\\Downloads\\" + subkey + "\\");
            SetNumber(key.get(), "WindowsInstaller", 1);
            return Written::kListed;
        case Kind::kOwnIcon: {
            // One in four quoted with an index, as many installers write it.
            const int style = (index % 100 - 41) % 4;
            const char* file = style == 3 ? "app.ico" : "app.exe";
            filesPlaced &= PlaceProgramFile(templateFolder, index, file, file);
            const std::string path = folder + "\\" + file;
            const std::string icon = style == 0   ? "\"" + path + "\",0"
                                     : style == 1 ? path + ",0"
                                                  : path;
            SetString(key.get(), "DisplayIcon", icon);
            SetString(key.get(), "UninstallString", uninstaller);
            return Written::kListed;
        }
        case Kind::kMissingIcon:
            SetString(key.get(), "DisplayIcon", folder + "\\missing.exe,0");
            SetString(key.get(), "UninstallString", uninstaller);
            return Written::kListed;
        case Kind::kUninstallerOnly:
            filesPlaced &= PlaceProgramFile(templateFolder, index, "uninst.exe", "app.exe");
            SetString(key.get(), "UninstallString", uninstaller);
            return Written::kListed;
    }
    return Written::kFailed;
}

}  // namespace

FixtureSummary WriteUninstallFixture(int count, const std::string& templateFolder) {
    ClearUninstallFixture();
    FixtureSummary summary;
    // Every source the program reads: the current user's branch, and on a
    // 64-bit system the machine's 64-bit view beside its 32-bit one.
    const bool wow64 = RunningUnderWow64();
    const UniqueRegKey machine = CreateBranch(HKEY_LOCAL_MACHINE, wow64 ? KEY_WOW64_32KEY : 0);
    const UniqueRegKey machine64 =
        wow64 ? CreateBranch(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY) : UniqueRegKey();
    const UniqueRegKey user = CreateBranch(HKEY_CURRENT_USER, 0);
    if (!machine || !user || (wow64 && !machine64)) return summary;
    CreateDirectoryA(kBenchFolder, nullptr);
    bool complete = true;
    for (int index = 0; index < count; ++index) {
        HKEY branch = machine.get();
        if (index % 10 == kPerUserSlot)
            branch = user.get();
        else if (wow64 && index % 2)
            branch = machine64.get();
        const Written written = WriteRegistration(branch, index, templateFolder, complete);
        if (written == Written::kFailed) {
            complete = false;
            continue;
        }
        ++summary.registrations;
        if (written == Written::kListed) ++summary.listed;
    }
    summary.complete = complete;
    return summary;
}

void ClearUninstallFixture() {
    for (const REGSAM view : {REGSAM(KEY_WOW64_32KEY), REGSAM(KEY_WOW64_64KEY)})
        DeleteBranch(HKEY_LOCAL_MACHINE, view);
    DeleteBranch(HKEY_CURRENT_USER, 0);
}
