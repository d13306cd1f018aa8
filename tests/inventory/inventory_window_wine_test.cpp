// The real main window in this process, over Wine's registry: after a first
// scan and after rescans, its program list, image lists and details agree with
// the registrations; icons load as items come into view, and the images held
// follow what the window shows, not how many programs there are.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "app/main_dialog.h"
#include "framework/message_wait.h"
#include "framework/unique_handle.h"
#include "resources/resource_ids.h"
#include "tests/inventory/drawn_pixels.h"
#include "tests/support/uninstall_registrations.h"
#include "tests/wine/wine_test_support.h"
#include "views/inventory_scan.h"
#include "views/list_view.h"

namespace {

// The default icon's image in both image lists.
constexpr int kDefaultImage = 0;

std::string WindowsFile(const char* name) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\" + name;
}

struct Registration {
    const char* key;
    const char* displayName;
    std::string command;
    std::string icon;  // empty: no DisplayIcon
    bool expandableIcon = false;
};

int ItemImage(HWND list, int item) {
    LVITEMA record = {};
    record.mask = LVIF_IMAGE;
    record.iItem = item;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return record.iImage;
}

std::string CellText(HWND list, int item, int column) {
    char text[1024] = {};
    LVITEMA record = {};
    record.iSubItem = column;
    record.pszText = text;
    record.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&record));
    return text;
}

HIMAGELIST ImageList(HWND list, int which) {
    return reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, which, 0));
}

class InventoryWindow : public testing::Test {
protected:
    static void SetUpTestSuite() { CoInitialize(nullptr); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override {
        ASSERT_TRUE(ClearUninstallBranch());
        // An uninstaller at a path with spaces, whose quoted command is the
        // most common form: its icon is the program's own.
        vendor_ = std::make_unique<TempFolder>();
        uninstaller_ = vendor_->File("Program With Spaces.exe");
        ASSERT_TRUE(CopyFileA(WindowsFile("regedit.exe").c_str(), uninstaller_.c_str(), FALSE));
        iconFile_ = vendor_->File("own.ico");
        ASSERT_TRUE(CopyFileA(FixturePath("..\\..\\resources\\help.ico").c_str(), iconFile_.c_str(),
                              FALSE));
    }
    void TearDown() override {
        if (dialog_ && dialog_->Handle()) DestroyWindow(dialog_->Handle());
        dialog_.reset();
        ClearUninstallBranch();
    }

    std::vector<Registration> Registrations() const {
        const std::string notepad = WindowsFile("notepad.exe");
        return {
            {"A Notepad", "Notepad one", "un.exe", notepad},
            {"B Notepad quoted", "Notepad two", "un.exe", "\"" + notepad + "\",0"},
            {"C Expandable", "Registry editor", "un.exe", "%SystemRoot%\\regedit.exe", true},
            {"D Icon file", "Own icon file", "un.exe", iconFile_ + ",0"},
            {"E Missing", "Missing icon", "un.exe", "C:\\no\\such\\file.exe,0"},
            {"F Quoted command", "Command's program", "\"" + uninstaller_ + "\" /S", ""},
            {"G Msi", "Windows Installer", "MsiExec.exe /X{00000000-0000-0000-0000-000000000001}",
             ""},
        };
    }

    void Write(const Registration& r) {
        std::vector<RegistryValue> values = {StringValue("DisplayName", r.displayName),
                                             StringValue("UninstallString", r.command),
                                             StringValue("Publisher", std::string(r.key) + " Ltd")};
        if (!r.icon.empty())
            values.push_back(r.expandableIcon ? ExpandValue("DisplayIcon", r.icon)
                                              : StringValue("DisplayIcon", r.icon));
        ASSERT_TRUE(WriteUninstallKey(r.key, values));
    }

    // Creates the main window, which scans while it initialises, shows it
    // and waits for the icons of the items in view.
    void Open() {
        dialog_ = std::make_unique<MainDialog>();
        ASSERT_NE(dialog_->CreateModeless(IDD_MAIN_DIALOG, nullptr), nullptr);
        list_ = dialog_->ProgramListWindow();
        ShowWindow(dialog_->Handle(), SW_SHOWNOACTIVATE);
        WaitForIcons();
    }

    void Rescan() {
        ScanInventory(dialog_->Programs());
        WaitForIcons();
    }

    // Until the items in view have asked for their icons and every icon
    // asked for has come and been drawn.
    void WaitForIcons() {
        UpdateWindow(list_);
        for (int i = 0; i < 500; ++i) {
            PausePumpingMessages(20);
            if (!dialog_->Programs().LoadingIcons()) {
                UpdateWindow(list_);
                if (!dialog_->Programs().LoadingIcons()) break;
            }
        }
        ASSERT_FALSE(dialog_->Programs().LoadingIcons());
    }

    std::vector<std::string> ItemTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < ItemCount(list_); ++i) texts.push_back(CellText(list_, i, 0));
        return texts;
    }

    std::map<std::string, int> ImagesByName() const {
        std::map<std::string, int> images;
        for (int i = 0; i < ItemCount(list_); ++i)
            images[CellText(list_, i, 0)] = ItemImage(list_, i);
        return images;
    }

    // The text of the details row of the value, or "".
    std::string DetailsValue(const std::string& name) const {
        const HWND details = GetDlgItem(dialog_->Handle(), IDC_DETAILS_LIST);
        for (int i = 0; i < ItemCount(details); ++i)
            if (CellText(details, i, 0) == name) return CellText(details, i, 1);
        return {};
    }

    int ImageCount(int which) const { return ImageList_GetImageCount(ImageList(list_, which)); }

    std::unique_ptr<MainDialog> dialog_;
    HWND list_ = nullptr;
    std::unique_ptr<TempFolder> vendor_;
    std::string uninstaller_;
    std::string iconFile_;
};

TEST_F(InventoryWindow, ListImagesAndDetailsAgreeWithTheRegistry) {
    for (const Registration& r : Registrations()) Write(r);
    ASSERT_TRUE(WriteUninstallKey("H Unlisted", {StringValue("DisplayName", "Unlisted")}));
    Open();

    std::vector<std::string> names;
    for (const Registration& r : Registrations()) names.push_back(r.displayName);
    EXPECT_EQ(ItemTexts(), names);

    // One image for each source that has an icon: the two notepad entries
    // share one, the missing file shows the default icon.
    const std::map<std::string, int> images = ImagesByName();
    EXPECT_EQ(images.at("Notepad one"), images.at("Notepad two"));
    EXPECT_EQ(images.at("Missing icon"), kDefaultImage);
    std::set<int> distinct;
    for (const auto& [name, image] : images)
        if (name != "Missing icon") {
            EXPECT_NE(image, kDefaultImage) << name;
            distinct.insert(image);
        }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(ImageCount(LVSIL_NORMAL), ImageCount(LVSIL_SMALL));

    // The details of an item are its registration's string values, in byte
    // order of their names, with its icon.
    SelectItem(list_, 2);
    const HWND details = GetDlgItem(dialog_->Handle(), IDC_DETAILS_LIST);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < ItemCount(details); ++i)
        rows.emplace_back(CellText(details, i, 0), CellText(details, i, 1));
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"DisplayIcon", "%SystemRoot%\\regedit.exe"},
                        {"DisplayName", "Registry editor"},
                        {"Publisher", "C Expandable Ltd"},
                        {"UninstallString", "un.exe"}}));
    EXPECT_NE(SendDlgItemMessageA(dialog_->Handle(), IDC_DETAILS_ICON, STM_GETICON, 0, 0), 0);
}

// Until the window shows, the first program is selected with its details, but
// no icon is loaded: every item shows the default image, however long the
// thread's messages run. Once it shows, the icons come.
TEST_F(InventoryWindow, IconsWaitForTheWindowToShow) {
    for (const Registration& r : Registrations()) Write(r);
    dialog_ = std::make_unique<MainDialog>();
    ASSERT_NE(dialog_->CreateModeless(IDD_MAIN_DIALOG, nullptr), nullptr);
    list_ = dialog_->ProgramListWindow();
    PausePumpingMessages(500);
    EXPECT_EQ(SelectedItem(list_), 0);
    EXPECT_EQ(DetailsValue("DisplayName"), "Notepad one");
    for (const auto& [name, image] : ImagesByName()) EXPECT_EQ(image, kDefaultImage) << name;

    ShowWindow(dialog_->Handle(), SW_SHOWNOACTIVATE);
    ASSERT_NO_FATAL_FAILURE(WaitForIcons());
    EXPECT_NE(ImagesByName().at("Notepad one"), kDefaultImage);
}

// How far apart two pictures of one size are, at most, in any colour channel.
int LargestChannelDifference(const std::vector<DWORD>& one, const std::vector<DWORD>& other) {
    int largest = 0;
    for (std::size_t i = 0; i < one.size() && i < other.size(); ++i)
        for (const int shift : {0, 8, 16})
            largest = std::max(largest, std::abs(static_cast<int>((one[i] >> shift) & 0xFF) -
                                                 static_cast<int>((other[i] >> shift) & 0xFF)));
    return largest;
}

// Each list's default image is the entry icon of the list's size: drawn over
// white and over black, so that its mask and its translucent edges count. An
// image list blends the edges rounded a little otherwise than the icon does.
TEST_F(InventoryWindow, TheDefaultImageIsTheEntryIconOfTheListsSize) {
    Open();
    for (const int which : {LVSIL_NORMAL, LVSIL_SMALL}) {
        const HIMAGELIST images = ImageList(list_, which);
        int size = 0, height = 0;
        ASSERT_TRUE(ImageList_GetIconSize(images, &size, &height));
        const UniqueIcon icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                                            MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY),
                                                            IMAGE_ICON, size, size, 0)));
        ASSERT_TRUE(icon);
        for (const COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
            const auto image = DrawnPixels(size, background, [&](HDC dc) {
                ImageList_Draw(images, kDefaultImage, dc, 0, 0, ILD_NORMAL);
            });
            const auto expected = DrawnPixels(size, background, [&](HDC dc) {
                DrawIconEx(dc, 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
            });
            ASSERT_EQ(image.size(), expected.size());
            EXPECT_LE(LargestChannelDifference(image, expected), 1)
                << "list " << which << ", " << size << " px, background " << background;
        }
    }
}

TEST_F(InventoryWindow, RescansFollowTheRegistryAndLoadOnlyNewIcons) {
    for (const Registration& r : Registrations()) Write(r);
    Open();
    const std::map<std::string, int> first = ImagesByName();
    const int images = ImageCount(LVSIL_NORMAL);
    SelectItem(list_, 3);

    Rescan();
    EXPECT_EQ(ImagesByName(), first);
    EXPECT_EQ(ImageCount(LVSIL_NORMAL), images);
    EXPECT_EQ(ImageCount(LVSIL_SMALL), images);
    EXPECT_EQ(SelectedItem(list_), 3);

    // One registration goes, one with an icon not seen before comes.
    ASSERT_TRUE(ClearUninstallBranch());
    std::vector<Registration> now = Registrations();
    now.erase(now.begin() + 1);
    now.push_back({"Z New", "Newcomer", "un.exe", WindowsFile("system32\\shell32.dll") + ",3"});
    for (const Registration& r : now) Write(r);
    Rescan();

    std::vector<std::string> names;
    for (const Registration& r : now) names.push_back(r.displayName);
    EXPECT_EQ(ItemTexts(), names);
    EXPECT_EQ(ImageCount(LVSIL_NORMAL), images);
    EXPECT_EQ(ImageCount(LVSIL_SMALL), images);
    const std::map<std::string, int> after = ImagesByName();
    EXPECT_NE(after.at("Newcomer"), kDefaultImage);
    for (const auto& [name, image] : first) EXPECT_NE(after.at("Newcomer"), image) << name;
    for (const auto& [name, image] : after) {
        if (name != "Newcomer") {
            EXPECT_EQ(image, first.at(name)) << name;
        }
    }
    // The selection stays on the same registration, now one place higher,
    // and the details show it.
    EXPECT_EQ(SelectedItem(list_), 2);
    EXPECT_EQ(DetailsValue("DisplayName"), now[2].displayName);
    EXPECT_EQ(DetailsValue("DisplayName"), "Own icon file");

    // When the selected registration is gone, the item now in its place is.
    ASSERT_TRUE(ClearUninstallBranch());
    now.erase(now.begin() + 2);
    for (const Registration& r : now) Write(r);
    Rescan();
    EXPECT_EQ(SelectedItem(list_), 2);
    EXPECT_EQ(DetailsValue("DisplayName"), now[2].displayName);
}

// A scan reads first only what the list needs; the rest of each registration
// comes in while the list shows. Whatever is drawn or asked for meanwhile is
// the registration's, and the list ends as a scan of whole registrations
// would have left it: one whose values are spelled otherwise than the listing
// rule asks ("displayname") leaves it once read whole.
TEST_F(InventoryWindow, TheRestOfEachRegistrationComesInWhileTheListShows) {
    constexpr int kPrograms = 400;
    for (int i = 0; i < kPrograms; ++i) {
        char key[32], publisher[32];
        std::snprintf(key, sizeof key, "P%04d", i);
        std::snprintf(publisher, sizeof publisher, "Pub %04d", kPrograms - i);
        ASSERT_TRUE(WriteUninstallKey(
            key, {StringValue("DisplayName", key), StringValue("UninstallString", "un.exe"),
                  StringValue("Publisher", publisher), StringValue("DisplayVersion", "1.0")}));
    }
    ASSERT_TRUE(WriteUninstallKey("P0100 odd", {StringValue("displayname", "Odd"),
                                                StringValue("UninstallString", "un.exe")}));
    dialog_ = std::make_unique<MainDialog>();
    ASSERT_NE(dialog_->CreateModeless(IDD_MAIN_DIALOG, nullptr), nullptr);
    list_ = dialog_->ProgramListWindow();
    ProgramList& programs = dialog_->Programs();
    // The rest comes as tasks of this thread, and none has run yet.
    ASSERT_TRUE(programs.Completing());
    EXPECT_EQ(CellText(list_, 3, 0), "P0003");
    // Drawn in the Details view at once: every column is the registration's.
    programs.SetViewMode(ListViewMode::kDetails);
    EXPECT_EQ(CellText(list_, 3, 1), "Pub 0397");
    EXPECT_EQ(CellText(list_, 3, 2), "1.0");
    ShowWindow(dialog_->Handle(), SW_SHOWNOACTIVATE);
    WaitForIcons();
    // A rescan while the rest is read gives that reading up and starts anew.
    ScanInventory(programs);
    ScanInventory(programs);
    for (int i = 0; i < 500 && programs.Completing(); ++i) PausePumpingMessages(20);
    ASSERT_FALSE(programs.Completing());

    EXPECT_EQ(ItemCount(list_), kPrograms);
    const std::vector<std::string> names = ItemTexts();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Odd"), 0);
    for (const UninstallEntry* entry : programs.ShownEntries()) {
        ASSERT_TRUE(entry->whole);
        ASSERT_EQ(ValueOf(*entry, "DisplayVersion"), "1.0");
    }
    // Sorting by a column the scan did not read first sorts by the whole values.
    programs.SetOrder(SortOrder{Column::kPublisher, false});
    EXPECT_EQ(CellText(list_, 0, 0), "P0399");
    EXPECT_EQ(CellText(list_, 0, 1), "Pub 0001");
}

// Many programs, each with an icon file of its own, seen page by page: the
// items in view show their own icons, no two sources share an image, and the
// image lists keep the size a few pages need, however many programs there are.
TEST_F(InventoryWindow, ImagesFollowTheItemsInViewNotTheProgramCount) {
    constexpr int kPrograms = 700;
    const std::string icon = FixturePath("..\\..\\resources\\help.ico");
    for (int i = 0; i < kPrograms; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "P%04d", i);
        const std::string file = vendor_->File(std::string(key) + ".ico");
        ASSERT_TRUE(CopyFileA(icon.c_str(), file.c_str(), FALSE));
        ASSERT_TRUE(WriteUninstallKey(
            key, {StringValue("DisplayName", key), StringValue("UninstallString", "un.exe"),
                  StringValue("DisplayIcon", file)}));
    }
    Open();
    const int images = ImageCount(LVSIL_NORMAL);
    EXPECT_LT(images, kPrograms / 2);

    const int page = static_cast<int>(SendMessageA(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 0);
    for (int item = 0; item < kPrograms; item += page) {
        SelectItem(list_, std::min(item + page - 1, kPrograms - 1));
        WaitForIcons();
    }
    // The last page: every item in view shows an image of its own.
    const int top = static_cast<int>(SendMessageA(list_, LVM_GETTOPINDEX, 0, 0));
    std::set<int> shown;
    for (int item = top; item < std::min(top + page, kPrograms); ++item) {
        const int image = ItemImage(list_, item);
        EXPECT_NE(image, kDefaultImage) << item;
        EXPECT_TRUE(shown.insert(image).second) << "item " << item << " shares image " << image;
    }
    EXPECT_EQ(ImageCount(LVSIL_NORMAL), images);
    EXPECT_EQ(ImageCount(LVSIL_SMALL), images);
}

}  // namespace
