/*
 * Fills the uninstall branches with `count` generated registrations. Each index always maps to the
 * same kind, source, name, product code and values. For some kinds, program files are also linked
 * or copied into a numbered folder under kBenchFolder. WriteUninstallFixture clears the branches
 * first, then writes the indices in order and counts successes and listed entries. Any failed key
 * write or file placement clears `complete`.
 */
#include "bench/uninstall_fixture.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/wow64.h"
#include "tests/support/uninstall_registrations.h"

namespace {

// The parent folder of the per-program folders.
constexpr char kBenchFolder[] = "C:\\Program Files\\Bench";

// The kinds of registration, by their share of every hundred.
enum class Kind { kUnlisted, kInstaller, kOwnIcon, kMissingIcon, kUninstallerOnly };

// Kinds by slot = index % 100: slot 0 unlisted, 1–40 installer, 41–80 own icon, 81–90 missing
// icon, 91–99 uninstaller only. Index 250 has slot 50, so it is kOwnIcon.
Kind KindOf(int index) {
    const int slot = index % 100;
    if (slot == 0) return Kind::kUnlisted;
    if (slot <= 40) return Kind::kInstaller;
    if (slot <= 80) return Kind::kOwnIcon;
    if (slot <= 90) return Kind::kMissingIcon;
    return Kind::kUninstallerOnly;
}

// Chosen by index modulo the array length: index 7 picks kPublishers[1].
constexpr const char* kPublishers[] = {"Contoso Ltd.",    "Fabrikam, Inc.", "Northwind Traders",
                                       "Adventure Works", "Tailspin Toys",  "Litware, Inc."};
constexpr const char* kProducts[] = {"Editor", "Viewer",      "Runtime", "Toolkit",
                                     "Player", "Driver Pack", "Studio",  "Backup"};

// A product code that is the same for the same index on every run.
std::string ProductCode(int index) {
    // The index is mixed by multiplies and xor-shifts, so neighbouring indices get unrelated
    // digits while the same index always gets the same code.
    std::uint64_t x = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char code[40];
    // Braced hex in 8-4-4-4-12 digit groups. The fourth group holds the index's low 16 bits, so
    // indices below 65536 always get distinct codes.
    std::snprintf(code, sizeof code, "{%08lX-%04X-%04X-%04X-%04X%08lX}",
                  static_cast<unsigned long>(x >> 32), static_cast<unsigned>(x >> 16) & 0xFFFF,
                  static_cast<unsigned>(x) & 0xFFFF, static_cast<unsigned>(index) & 0xFFFF,
                  static_cast<unsigned>(x >> 48) ^ 0x4D2, static_cast<unsigned long>(x));
    return code;
}

std::string Numbered(const char* format, int index) {
    char text[MAX_PATH];
    // Text longer than MAX_PATH is cut short by snprintf.
    std::snprintf(text, sizeof text, format, index);
    return text;
}

std::string ProgramFolder(int index) {
    // Index 42 gives "C:\\Program Files\\Bench\\App00042".
    return std::string(kBenchFolder) + Numbered("\\App%05d", index);
}

// A hard link costs no disk space; a copy serves where links are not offered.
bool PlaceFile(const std::string& source, const std::string& target) {
    // A file that already exists counts as placed, so files from an earlier fixture are reused.
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // A hard link needs the same volume. The copy fails rather than overwrite an existing target.
    return CreateHardLinkA(target.c_str(), source.c_str(), nullptr) ||
           CopyFileA(source.c_str(), target.c_str(), TRUE);
}

bool PlaceProgramFile(const std::string& templateFolder, int index, const char* name,
                      const char* templateName) {
    const std::string folder = ProgramFolder(index);
    // The result is ignored: an existing folder is fine, and a real failure shows up when the file
    // is placed.
    CreateDirectoryA(folder.c_str(), nullptr);
    return PlaceFile(templateFolder + "\\" + templateName, folder + "\\" + name);
}

// The values every registration carries, as installers write them.
std::vector<RegistryValue> CommonValues(int index, const std::string& name) {
    // Index 123 gives DisplayVersion "7.3.0", Publisher kPublishers[3] and EstimatedSize 1024 +
    // 4551 = 5575. The size always lies between 1024 and 500999.
    return {
        StringValue("DisplayName", name),
        StringValue("DisplayVersion",
                    Numbered("%d.", 1 + index % 9) + Numbered("%d.0", index % 40)),
        StringValue("Publisher", kPublishers[index % (sizeof kPublishers / sizeof *kPublishers)]),
        StringValue("InstallLocation", ProgramFolder(index) + "\\"),
        StringValue("URLInfoAbout", Numbered("https://www.example.com/products/%d", index)),
        StringValue("InstallDate", Numbered("202401%02d", 1 + index % 28)),
        DwordValue("EstimatedSize", 1024 + static_cast<DWORD>(index) * 37 % 500000),
    };
}

// kFailed means the key was not written. The other two values decide whether the entry counts
// toward `listed`.
enum class Written { kFailed, kUnlisted, kListed };

// One registration in ten is the current user's.
constexpr int kPerUserSlot = 7;

Source SourceOf(int index, bool wow64) {
    // Indices 7, 17, 27, and so on go to the user branch. With `wow64` set, the other odd indices
    // go to the 64-bit view; all the rest go to the 32-bit view.
    if (index % 10 == kPerUserSlot) return Source::kUser;
    return wow64 && index % 2 ? Source::kMachine64 : Source::kMachine32;
}

Written WriteBenchRegistration(Source source, int index, const std::string& templateFolder,
                               bool& filesPlaced) {
    const Kind kind = KindOf(index);
    const char* product = kProducts[index % (sizeof kProducts / sizeof *kProducts)];
    // Index 123 gives "Bench Toolkit 00123".
    const std::string name = std::string("Bench ") + product + Numbered(" %05d", index);
    // Installer entries are keyed by product code; the others are keyed by their display name.
    const std::string subkey = kind == Kind::kInstaller ? ProductCode(index) : name;
    std::vector<RegistryValue> values = CommonValues(index, name);

    const std::string folder = ProgramFolder(index);
    const std::string uninstaller = "\"" + folder + "\\uninst.exe\" /S";
    Written written = Written::kListed;
    switch (kind) {
        case Kind::kUnlisted:
            // No uninstall command: half of them are system components too.
            if (index / 100 % 2) values.push_back(DwordValue("SystemComponent", 1));
            // It has no UninstallString, so it is not counted as listed.
            written = Written::kUnlisted;
            break;
        case Kind::kInstaller:
            values.push_back(StringValue("UninstallString", "MsiExec.exe /X" + ProductCode(index)));
            values.push_back(StringValue("ModifyPath", "MsiExec.exe /I" + ProductCode(index)));
            values.push_back(
                StringValue("InstallSource", "C:\\Users\\Public\\Downloads\\" + subkey + "\\"));
            values.push_back(DwordValue("WindowsInstaller", 1));
            break;
        case Kind::kOwnIcon: {
            // One in four quoted with an index, as many installers write it.
            const int style = (index % 100 - 41) % 4;
            const char* file = style == 3 ? "app.ico" : "app.exe";
            // Once a placement fails, `filesPlaced` stays false, but the registration is still
            // written.
            filesPlaced &= PlaceProgramFile(templateFolder, index, file, file);
            const std::string path = folder + "\\" + file;
            const std::string icon = style == 0   ? "\"" + path + "\",0"
                                     : style == 1 ? path + ",0"
                                                  : path;
            values.push_back(StringValue("DisplayIcon", icon));
            values.push_back(StringValue("UninstallString", uninstaller));
            break;
        }
        case Kind::kMissingIcon:
            // Points at a file that is never placed.
            values.push_back(StringValue("DisplayIcon", folder + "\\missing.exe,0"));
            values.push_back(StringValue("UninstallString", uninstaller));
            break;
        case Kind::kUninstallerOnly:
            // app.exe is placed under the name uninst.exe, so the UninstallString names a file
            // that exists.
            filesPlaced &= PlaceProgramFile(templateFolder, index, "uninst.exe", "app.exe");
            values.push_back(StringValue("UninstallString", uninstaller));
            break;
    }
    return WriteUninstallKey(subkey, values, source) ? written : Written::kFailed;
}

}  // namespace

FixtureSummary WriteUninstallFixture(int count, const std::string& templateFolder) {
    // Clearing first means the branches hold exactly the registrations written here.
    ClearUninstallFixture();
    FixtureSummary summary;
    // Every source the program reads: the current user's branch, and on a
    // 64-bit system the machine's 64-bit view beside its 32-bit one.
    const bool wow64 = RunningUnderWow64();
    // The result is ignored: on later runs the folder already exists.
    CreateDirectoryA(kBenchFolder, nullptr);
    bool complete = true;
    // A count of zero or less writes nothing and reports `complete` as true.
    for (int index = 0; index < count; ++index) {
        const Written written =
            WriteBenchRegistration(SourceOf(index, wow64), index, templateFolder, complete);
        if (written == Written::kFailed) {
            // A failed key counts in neither total but marks the fixture incomplete.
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
    for (const Source source : SystemSources()) ClearUninstallBranch(source);
}
