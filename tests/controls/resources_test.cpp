// The program's resources as the system loads them: the three dialog templates
// with the translation run over them, the icon groups, the bitmaps and the
// manifest.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controls/painting.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "tests/controls/test_support.h"

namespace {

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A language file with the given [String] section, removed with the object.
class TemporaryLanguageFile {
public:
    explicit TemporaryLanguageFile(const std::string& stringSection) {
        char folder[MAX_PATH] = {};
        char name[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "lng", 0, name);
        path_ = name;
        std::ofstream(path_, std::ios::binary) << "[String]\r\n" << stringSection;
    }
    ~TemporaryLanguageFile() { DeleteFileA(path_.c_str()); }
    TemporaryLanguageFile(const TemporaryLanguageFile&) = delete;
    TemporaryLanguageFile& operator=(const TemporaryLanguageFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The dialog and its controls with a text: pictures are named by a resource
// number, not by a text.
std::vector<HWND> WindowsWithText(const TemplateDialog& dialog) {
    std::vector<HWND> windows = {dialog.Handle()};
    for (HWND child : dialog.Children()) {
        const LONG type = GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK;
        if (ClassOf(child) != "Static" || (type != SS_ICON && type != SS_BITMAP))
            windows.push_back(child);
    }
    return windows;
}

// Every text of the three templates is a key of the language file, here one
// that maps it to a marker of its own. After the translation every window
// whose template gave it a text shows that text's marker: a control the
// translation skips keeps its template text and fails.
TEST(DialogTemplates, TheTranslationReachesEveryTextOfEveryTemplate) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    // The help bar in a main dialog of its own: the translation of `main`
    // must not reach it.
    TemplateDialog bannerHolder(IDD_MAIN_DIALOG);
    TemplateDialog helpBar(IDD_HELP_BAR, bannerHolder.Item(IDC_BANNER));
    TemplateDialog scan(IDD_SCAN_PROGRESS);
    const struct {
        const char* name;
        const TemplateDialog& dialog;
    } templates[] = {{"main dialog", main}, {"help bar", helpBar}, {"scan dialog", scan}};

    std::map<std::string, std::string> markers;  // template text to marker
    std::string section;
    for (const auto& t : templates) {
        ASSERT_NE(t.dialog.Handle(), nullptr) << t.name;
        for (HWND window : WindowsWithText(t.dialog)) {
            const std::string text = TextOf(window);
            if (text.empty() || markers.count(text)) continue;
            markers[text] = "Marker " + std::to_string(markers.size());
            section += text + "=" + markers[text] + "\r\n";
        }
    }
    // Buttons, labels, the frame, list and progress placeholders, two captions.
    ASSERT_GE(markers.size(), 10u);

    const TemporaryLanguageFile file(section);
    LanguageTable language;
    language.SetFile(file.Path());
    for (const auto& t : templates) {
        std::vector<std::pair<HWND, std::string>> before;
        for (HWND window : WindowsWithText(t.dialog)) before.push_back({window, TextOf(window)});
        language.TranslateWindow(t.dialog.Handle());
        for (const auto& [window, text] : before) {
            const std::string expected = text.empty() ? "" : markers.at(text);
            EXPECT_EQ(TextOf(window), expected)
                << t.name << ", control " << GetDlgCtrlID(window) << " (" << ClassOf(window) << ")";
        }
    }
}

// The window styles the program's behaviour rests on: a main window that can
// be resized and maximised and stays hidden until the first scan has filled
// it, the help bar as a plain page of the banner, a program list that asks
// for its items (so that it shows them in any order) with one selection, a
// details table without column headers, and a Stop button that is the scan
// dialog's Cancel.
TEST(DialogTemplates, CarryTheStylesTheProgramRestsOn) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    TemplateDialog helpBar(IDD_HELP_BAR, main.Item(IDC_BANNER));
    TemplateDialog scan(IDD_SCAN_PROGRESS);
    constexpr int kTheDialog = 0;
    const struct {
        const char* name;
        const TemplateDialog& dialog;
        int control;
        const char* className;  // null for the dialog itself
        DWORD required, forbidden;
    } cases[] = {
        {"main dialog", main, kTheDialog, nullptr,
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, WS_VISIBLE},
        {"help bar", helpBar, kTheDialog, nullptr, WS_CHILD,
         WS_POPUP | WS_CAPTION | WS_BORDER | WS_THICKFRAME},
        {"program list", main, IDC_PROGRAM_LIST, WC_LISTVIEWA,
         LVS_LIST | LVS_SINGLESEL | LVS_OWNERDATA, LVS_SORTASCENDING | LVS_SORTDESCENDING},
        {"details list", main, IDC_DETAILS_LIST, WC_LISTVIEWA, LVS_REPORT | LVS_NOCOLUMNHEADER,
         LVS_TYPEMASK & ~LVS_REPORT},
        {"scan dialog's Stop button", scan, IDCANCEL, WC_BUTTONA, BS_PUSHBUTTON,
         BS_TYPEMASK & ~BS_PUSHBUTTON},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.dialog.Handle(), nullptr) << c.name;
        const HWND window = c.control == kTheDialog ? c.dialog.Handle() : c.dialog.Item(c.control);
        ASSERT_NE(window, nullptr) << c.name;
        if (c.className) {
            EXPECT_EQ(ClassOf(window), c.className) << c.name;
        }
        const DWORD style = GetWindowLongA(window, GWL_STYLE);
        EXPECT_EQ(style & c.required, c.required) << c.name;
        EXPECT_EQ(style & c.forbidden, 0u) << c.name;
    }
    // The scan dialog's picture is the program's icon.
    EXPECT_NE(SendMessageA(scan.Item(IDC_SCAN_ICON), STM_GETICON, 0, 0), 0);
}

// The images of one icon group as the resource directory lists them.
#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

const void* ResourceData(int id, LPCSTR type) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    return resource ? LockResource(LoadResource(module, resource)) : nullptr;
}

// An image of its own for each icon size the system asks for at 100, 125,
// 150 and 200 % screen scale: small 16, 20, 24, 32, large 32, 40, 48, 64.
TEST(ProgramResources, IconGroupsHoldAnImageForEachScaleWithAlpha) {
    for (const int group : {IDI_APPLICATION_ICON, IDI_DEFAULT_ENTRY, IDI_HELP_BUTTON}) {
        SCOPED_TRACE("icon group " + std::to_string(group));
        const auto* header =
            static_cast<const GroupIconHeader*>(ResourceData(group, RT_GROUP_ICON));
        ASSERT_NE(header, nullptr);
        std::vector<int> sizes;
        for (int i = 0; i < header->count; ++i) {
            const GroupIconEntry& entry = header->entries[i];
            sizes.push_back(entry.width);
            EXPECT_EQ(entry.bitCount, 32);
            const auto* image =
                static_cast<const BITMAPINFOHEADER*>(ResourceData(entry.id, RT_ICON));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->biBitCount, 32);
        }
        std::sort(sizes.begin(), sizes.end());
        const std::vector<int> expected = {16, 20, 24, 32, 40, 48, 64};
        EXPECT_EQ(sizes, expected);
        for (const int size : expected) {
            auto icon =
                static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(group),
                                              IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
            EXPECT_NE(icon, nullptr) << size;
            if (icon) DestroyIcon(icon);
        }
    }
}

// Each picture at 100 %, and at 150 % and 200 % under its id plus one and two
// steps, each size rounded to the nearest pixel.
TEST(ProgramResources, BitmapsArePlain24BitPicturesAtEachScale) {
    const struct {
        int id, width, height;
    } bitmaps[] = {
        {IDB_BANNER, 725, 50},
        {IDB_PICTURE_DETAILS, 240, 45},
        {IDB_PICTURE_FOOTER, 97, 35},
        {IDB_BANNER_150, 1088, 75},
        {IDB_PICTURE_DETAILS_150, 360, 68},
        {IDB_PICTURE_FOOTER_150, 146, 53},
        {IDB_BANNER_200, 1450, 100},
        {IDB_PICTURE_DETAILS_200, 480, 90},
        {IDB_PICTURE_FOOTER_200, 194, 70},
    };
    // The larger versions' ids, as the program finds them.
    const struct {
        int base, at150, at200;
    } ids[] = {{IDB_BANNER, IDB_BANNER_150, IDB_BANNER_200},
               {IDB_PICTURE_DETAILS, IDB_PICTURE_DETAILS_150, IDB_PICTURE_DETAILS_200},
               {IDB_PICTURE_FOOTER, IDB_PICTURE_FOOTER_150, IDB_PICTURE_FOOTER_200}};
    for (const auto& i : ids) {
        EXPECT_EQ(i.at150, i.base + kScaledBitmapIdStep);
        EXPECT_EQ(i.at200, i.base + 2 * kScaledBitmapIdStep);
    }
    for (const auto& b : bitmaps) {
        const auto* header = static_cast<const BITMAPINFOHEADER*>(ResourceData(b.id, RT_BITMAP));
        ASSERT_NE(header, nullptr) << b.id;
        EXPECT_EQ(header->biSize, sizeof(BITMAPINFOHEADER)) << b.id;
        EXPECT_EQ(header->biWidth, b.width) << b.id;
        EXPECT_EQ(header->biHeight, b.height) << b.id;
        EXPECT_EQ(header->biBitCount, 24) << b.id;
        EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB)) << b.id;
    }
}

TEST(ProgramResources, ManifestAsksForCommonControls6HighestAvailableAndTheScreensScale) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_NE(resource, nullptr);
    const std::string manifest(
        static_cast<const char*>(LockResource(LoadResource(module, resource))),
        SizeofResource(module, resource));
    for (const char* part :
         {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
          "publicKeyToken=\"6595b64144ccf1df\"", "level=\"highestAvailable\"", "uiAccess=\"false\"",
          // Per monitor where offered, the system's scale elsewhere.
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
          "WindowsSettings\">true/pm</dpiAware>",
          "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
          "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(MainDialogTemplate, ShownItPaintsItsPicturesAndIsSavedAsAScreenshot) {
    TemplateDialog dialog(IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    dialog.Show();
    // The footer picture as it is on the screen is the bitmap resource.
    const Pixels footer = BitmapResourcePixels(IDB_PICTURE_FOOTER);
    const RECT place = dialog.DialogUnits(13, 274, 0, 0);
    const Pixels shown = Pixels::OfWindow(
        dialog.Handle(),
        {place.left, place.top, place.left + footer.Width(), place.top + footer.Height()});
    EXPECT_TRUE(shown == footer);

    const std::string folder = SCREENSHOT_DIR;
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveWindowPng(dialog.Handle(), folder + "\\template129.png"));
}

}  // namespace
