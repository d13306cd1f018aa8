// Programs that Windows Installer installed, in the running program: real
// packages, built with wixl and installed with the system's msiexec, are
// removed by their product code whatever their registration asks msiexec to
// do (a stored "/I" would only repair the product); the details and the
// copied line name the command that runs, and the list shows the product's
// own icon. A registration that does not name a product by its key runs its
// own command.
//
// Wine's msiexec shows no window at all for "/x" with a package without
// dialogs: it removes the product and ends within a second.

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>

#include "resources/resource_ids.h"
#include "tests/e2e/action_scenario.h"
#include "tests/e2e/started_processes.h"

namespace {

using Row = std::pair<std::string, std::string>;

constexpr char kRunsKey[] = "_PropUninstallRuns";

struct InstallerPackage {
    const char* name;  // the product's name, and its package's file name
    const char* productCode;
    const char* storedCommand;  // what the installer registers as UninstallString
};

void PrintTo(const InstallerPackage& p, std::ostream* out) { *out << p.name; }

const InstallerPackage kChangeable = {"Changeable Sample", CHANGEABLE_PRODUCT_CODE,
                                      "MsiExec.exe /I" CHANGEABLE_PRODUCT_CODE};
const InstallerPackage kUnchangeable = {"Unchangeable Sample", UNCHANGEABLE_PRODUCT_CODE,
                                        "MsiExec.exe /X" UNCHANGEABLE_PRODUCT_CODE};

std::string Msiexec() { return SystemProgram("msiexec.exe"); }

// What Uninstall starts for a product: the system's msiexec, removing it.
std::string RemoveCommand(const InstallerPackage& p) {
    return "\"" + Msiexec() + "\" /x" + p.productCode;
}

std::string InstalledFile(const InstallerPackage& p) {
    char folder[MAX_PATH] = {};
    ExpandEnvironmentStringsA("%ProgramFiles%", folder, MAX_PATH);
    return std::string(folder) + "\\" + p.name + "\\readme.txt";
}

// Quietly, as the scenario's own set-up: no window, the exit code.
int Install(const InstallerPackage& p) {
    return RunAndWait("\"" + Msiexec() + "\" /i \"" + INSTALLER_PACKAGE_DIR + "\\" + p.name +
                      ".msi\" /qn");
}
void RemoveQuietly(const InstallerPackage& p) {
    RunAndWait("\"" + Msiexec() + "\" /x" + p.productCode + " /qn");
}

// A string value of a key below HKEY_LOCAL_MACHINE, or "<none>".
std::string StoredText(const std::string& subkey, const char* name) {
    char text[MAX_PATH] = {};
    DWORD type = 0, size = sizeof text;
    if (SHGetValueA(HKEY_LOCAL_MACHINE, subkey.c_str(), name, &type, text, &size) != ERROR_SUCCESS)
        return "<none>";
    return text;
}

int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

bool ClickButton(HWND mainWindow, int id) {
    return PostMessageA(GetDlgItem(mainWindow, id), BM_CLICK, 0, 0) != 0;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The last field of the copied line below the headings.
std::wstring LastCopiedField(const std::wstring& copied) {
    const std::wstring line = copied.substr(copied.find(L"\r\n") + 2);
    const std::wstring field = line.substr(line.rfind(L'\t') + 1);
    return field.substr(0, field.find(L"\r\n"));
}

// An icon file's image at one size, as its pixels (the icon is opaque).
PixelBlock IconImage(const std::string& file, int size) {
    const UniqueIcon icon(static_cast<HICON>(
        LoadImageA(nullptr, file.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
    if (!icon) return {};
    const PixelBlock blank{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
    return DrawOver(blank, [&](HDC dc) {
        DrawIconEx(dc, 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
    });
}

// True when the image appears, pixel for pixel, somewhere in the block.
bool Shows(const PixelBlock& shown, const PixelBlock& image) {
    if (image.width == 0) return false;
    for (int top = 0; top + image.height <= shown.height; ++top)
        for (int left = 0; left + image.width <= shown.width; ++left) {
            const RECT area = {left, top, left + image.width, top + image.height};
            if (Crop(shown, area) == image) return true;
        }
    return false;
}

// The window's part of the screen, or an item's icon in a list.
PixelBlock ShownIn(HWND window) {
    RECT area = {};
    GetWindowRect(window, &area);
    return CaptureScreen(area);
}
PixelBlock ShownAt(HWND list, HANDLE process, int item) {
    RECT area = {};
    if (!ItemRect(list, process, item, area)) return {};
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return CaptureScreen(area);
}

class InstallerScenario : public WatchedScenario {
protected:
    void SetUp() override {
        WatchedScenario::SetUp();
        CopyEnglishLanguageFile();
        // A scenario that failed may have left a product installed.
        for (const InstallerPackage* p : {&kChangeable, &kUnchangeable}) RemoveQuietly(*p);
    }
    void TearDown() override {
        WatchedScenario::TearDown();
        for (const InstallerPackage* p : {&kChangeable, &kUnchangeable}) RemoveQuietly(*p);
    }
};

// -- Removing a product --------------------------------------------------------

class InstalledPackage : public InstallerScenario,
                         public testing::WithParamInterface<InstallerPackage> {};

TEST_P(InstalledPackage, UninstallRemovesTheProductByItsCode) {
    const InstallerPackage& p = GetParam();
    ASSERT_EQ(Install(p), 0);
    ASSERT_TRUE(FileExists(InstalledFile(p)));
    const std::string key = RegistrationKey(p.productCode);
    ASSERT_EQ(StoredText(key, "UninstallString"), p.storedCommand);
    ASSERT_TRUE(WriteRegistration("Stays", "Stays Here", "C:\\stays\\un.exe"));
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    const int item = IndexOf(list.Column(0), p.name);
    ASSERT_GE(item, 0) << p.name << " is not listed";
    ASSERT_TRUE(list.Select(item));

    // The registration's values as stored, then the command that runs.
    const std::vector<Row> rows = DetailsList(mainWindow).Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), Row(EnglishText(kRunsKey), RemoveCommand(p)));
    EXPECT_NE(std::find(rows.begin(), rows.end(), Row("UninstallString", p.storedCommand)),
              rows.end());
    // A copied line names it too.
    EmptyTheClipboard();
    RunEntryCommand(mainWindow, item, EntryCommand::kCopy);
    std::wstring copied;
    EXPECT_TRUE(WaitUntil([&] { return !(copied = ClipboardText()).empty(); }));
    EXPECT_EQ(LastCopiedField(copied), Wide(RemoveCommand(p)));

    ASSERT_EQ(list.SelectedItem(), item);
    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    ASSERT_TRUE(WaitUntil([&] { return !FileExists(InstalledFile(p)); }))
        << "the product's file stays; started: " << testing::PrintToString(started_.ImagePaths());
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_FALSE(KeyExists(key));
    EXPECT_EQ(list.Column(0), std::vector<std::string>{"Stays Here"});
    EXPECT_TRUE(MessageBoxes(program.Id()).empty());
    ExpectOnlyStarted(Msiexec());
}

INSTANTIATE_TEST_SUITE_P(, InstalledPackage, testing::Values(kChangeable, kUnchangeable),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// -- Registrations that only look like the installer's -------------------------

struct LookAlike {
    const char* name;
    const char* key;
    RegistryValue mark;
};

void PrintTo(const LookAlike& c, std::ostream* out) { *out << c.name; }

const LookAlike kLookAlikes[] = {
    // The installer's mark, but the key is a product code without its braces.
    {"KeyWithoutBraces", "3F6A9C21-5B7D-4E08-9A1C-2D4E6F8A0B13", DwordValue("WindowsInstaller", 1)},
    // A product code, but the mark is a text rather than a number.
    {"MarkStoredAsText", "{0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0}",
     StringValue("WindowsInstaller", "1")},
};

class InstallerLookAlike : public InstallerScenario,
                           public testing::WithParamInterface<LookAlike> {};

TEST_P(InstallerLookAlike, RunsItsOwnCommand) {
    const LookAlike& c = GetParam();
    const FolderTree vendor("Look Alike Vendor");
    const std::string helperFolder = vendor.Folder("Helper App");
    const std::string helper = helperFolder + "\\unins000.exe";
    ASSERT_TRUE(CopyFileA(WindowsPath(FAKE_UNINSTALLER_EXE).c_str(), helper.c_str(), FALSE));
    const std::string command = "\"" + helper + "\" /KEY=" + c.key;
    ASSERT_TRUE(WriteRegistration(c.key, "Look Alike", command, {c.mark}));
    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView list = ProgramList(mainWindow);
    ASSERT_EQ(list.Column(0), std::vector<std::string>{"Look Alike"});
    ASSERT_TRUE(list.Select(0));
    // The command that runs is the one stored: no row of its own.
    for (const Row& row : DetailsList(mainWindow).Rows())
        EXPECT_NE(row.first, EnglishText(kRunsKey));

    ASSERT_TRUE(ClickButton(mainWindow, IDC_UNINSTALL));
    ASSERT_TRUE(WaitUntil([&] { return !ReadLines(helperFolder + "\\calls.log").empty(); }))
        << "the helper did not run; started: " << testing::PrintToString(started_.ImagePaths());
    ASSERT_NO_FATAL_FAILURE(WaitForTheProgramBack(mainWindow));
    EXPECT_EQ(ReadLines(helperFolder + "\\calls.log"), std::vector<std::string>{command});
    EXPECT_FALSE(KeyExists(RegistrationKey(c.key)));
    EXPECT_EQ(list.ItemCount(), 0);
    ExpectOnlyStarted(helper);
}

INSTANTIATE_TEST_SUITE_P(, InstallerLookAlike, testing::ValuesIn(kLookAlikes),
                         [](const auto& info) { return std::string(info.param.name); });

// -- The product's icon --------------------------------------------------------

// The product with an icon shows the package's icon in the list and, once
// selected, in the details; the product without one does not.
TEST_F(InstallerScenario, ProductIconIsShownWhereThePackageHasOne) {
    ASSERT_EQ(Install(kChangeable), 0);
    ASSERT_EQ(Install(kUnchangeable), 0);
    const std::string iconFile = std::string(INSTALLER_FIXTURE_DIR) + "\\product.ico";
    const PixelBlock small = IconImage(iconFile, GetSystemMetrics(SM_CXSMICON));
    const PixelBlock large = IconImage(iconFile, GetSystemMetrics(SM_CXICON));
    ASSERT_GT(small.width, 0);
    ASSERT_GT(large.width, 0);
    const auto showsIcon = [&](const PixelBlock& shown) {
        return Shows(shown, small) || Shows(shown, large);
    };

    const HWND mainWindow = StartWatchedProgram();
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    const RemoteListView items = ProgramList(mainWindow);
    ASSERT_EQ(items.Column(0), (std::vector<std::string>{kChangeable.name, kUnchangeable.name}));
    // A selected item's icon may be drawn blended with the selection.
    ASSERT_TRUE(items.Select(1));
    const HWND list = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
    EXPECT_TRUE(WaitUntil([&] { return showsIcon(ShownAt(list, program.Handle(), 0)); }))
        << "the list does not show the product's icon";
    EXPECT_FALSE(showsIcon(ShownAt(list, program.Handle(), 1)));
    EXPECT_FALSE(Shows(ShownIn(GetDlgItem(mainWindow, IDC_DETAILS_ICON)), large));

    ASSERT_TRUE(items.Select(0));
    EXPECT_TRUE(WaitUntil([&] {
        return Shows(ShownIn(GetDlgItem(mainWindow, IDC_DETAILS_ICON)), large);
    })) << "the details do not show the product's icon";
    SaveScenarioScreenshot();
    ExpectNothingElseStarted();
}

}  // namespace
