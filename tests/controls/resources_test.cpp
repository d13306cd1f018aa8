// The program's resources as the system loads them: the three dialog
// templates, the icon groups, the bitmaps and the manifest.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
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

LONG StyleOf(HWND window) {
    return GetWindowLongA(window, GWL_STYLE);
}

std::string FontFace(HWND window) {
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfFaceName;
}

std::string Describe(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// One control of a template, in template order. `text` null: not compared.
// A bitmap static takes its bitmap's size, given in pixels instead.
struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    LONG styleMask;
    LONG style;
    int x, y, width, height;
    bool border = false;
    int bitmap = 0;
    int bitmapWidth = 0, bitmapHeight = 0;
};

constexpr LONG kTypeMask = SS_TYPEMASK;
constexpr LONG kListStyles = LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING |
                             LVS_SORTDESCENDING | LVS_NOCOLUMNHEADER | WS_TABSTOP;

const ExpectedControl kMainControls[] = {
    {IDC_UNINSTALL, "Button", "Uninstall", BS_TYPEMASK | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP,
     299, 164, 69, 14},
    {IDC_REMOVE_FROM_LIST, "Button", "Remove From List", BS_TYPEMASK | WS_TABSTOP,
     BS_PUSHBUTTON | WS_TABSTOP, 223, 164, 69, 14},
    {IDC_PROGRAM_LIST, "SysListView32", "List1", kListStyles,
     LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 7, 36, 370, 109, true},
    {IDC_DETAILS_ICON, "Static", "", kTypeMask, SS_ICON, 13, 200, 20, 20},
    {IDC_DETAILS_CAPTION, "Static", "Details About Selected Item", kTypeMask | SS_CENTERIMAGE,
     SS_LEFT | SS_CENTERIMAGE, 38, 208, 333, 10},
    {IDC_DETAILS_LIST, "SysListView32", "List2", kListStyles,
     LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 13, 224, 358,
     46, true},
    {IDC_HINT_LABEL, "Static", "Select Item and Click Uninstall Button to In Progress",
     kTypeMask | SS_CENTERIMAGE, SS_LEFT | SS_CENTERIMAGE, 7, 175, 179, 10},
    {IDC_BANNER, "Static", "", kTypeMask | SS_NOTIFY, SS_LEFT | SS_NOTIFY, 0, 0, 384, 32},
    {IDC_DETAILS_FRAME, "Button", "Details", BS_TYPEMASK, BS_GROUPBOX, 5, 187, 375, 89},
    {0, "Static", "Select a Item and Click Uninstall to Progress", kTypeMask, SS_LEFT, 6, 161, 213,
     10},
    {0, "Static", nullptr, kTypeMask, SS_LEFT, 109, 280, 211, 10},
    {0, "Static", nullptr, kTypeMask, SS_BITMAP, 218, 196, 0, 0, false, IDB_PICTURE_DETAILS, 240,
     45},
    {0, "Static", nullptr, kTypeMask, SS_BITMAP, 13, 275, 0, 0, false, IDB_PICTURE_FOOTER, 97, 35},
};

const ExpectedControl kHelpBarControls[] = {
    {IDC_HELP_BUTTON, "Button", "_HelpBtn", BS_TYPEMASK | WS_TABSTOP, BS_PUSHBUTTON | WS_TABSTOP,
     311, 10, 47, 18},
};

// Every child in template order, with its class, text, style and place.
void ExpectControls(const TemplateDialog& dialog, const ExpectedControl* rows, size_t count) {
    const std::vector<HWND> children = dialog.Children();
    ASSERT_EQ(children.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const ExpectedControl& row = rows[i];
        HWND child = children[i];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(row.id));
        EXPECT_EQ(GetDlgCtrlID(child), row.id);
        EXPECT_EQ(ClassOf(child), row.className);
        if (row.text) {
            EXPECT_EQ(TextOf(child), row.text);
        }
        EXPECT_EQ(StyleOf(child) & row.styleMask, row.style);
        // The list view turns its border into a client edge when it is created.
        if (row.border) {
            EXPECT_TRUE((StyleOf(child) & WS_BORDER) ||
                        (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
        }
        EXPECT_TRUE(StyleOf(child) & WS_VISIBLE);
        RECT expected = dialog.DialogUnits(row.x, row.y, row.width, row.height);
        if (row.bitmap) {
            expected.right = expected.left + row.bitmapWidth;
            expected.bottom = expected.top + row.bitmapHeight;
            const auto shown =
                reinterpret_cast<HGDIOBJ>(SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
            BITMAP bitmap = {};
            ASSERT_TRUE(shown && GetObjectA(shown, sizeof bitmap, &bitmap));
            EXPECT_EQ(bitmap.bmWidth, row.bitmapWidth);
            EXPECT_EQ(bitmap.bmHeight, row.bitmapHeight);
        }
        const RECT actual = RectIn(child, dialog.Handle());
        EXPECT_TRUE(EqualRect(&actual, &expected))
            << Describe(actual) << ", expected " << Describe(expected);
    }
}

TEST(MainDialogTemplate, IsAHiddenFixedSizePopupWithTheControlTable) {
    TemplateDialog dialog(IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    const LONG style = StyleOf(dialog.Handle());
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & (WS_VISIBLE | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CHILD), 0);
    EXPECT_EQ(TextOf(dialog.Handle()), "Uninstaller");
    EXPECT_EQ(FontFace(dialog.Handle()), "Tahoma");
    RECT client = {};
    GetClientRect(dialog.Handle(), &client);
    const RECT expected = dialog.DialogUnits(0, 0, 384, 297);
    EXPECT_TRUE(EqualRect(&client, &expected)) << Describe(client);
    ExpectControls(dialog, kMainControls, std::size(kMainControls));
}

TEST(HelpBarTemplate, IsABorderlessChildWithTheHelpButton) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    TemplateDialog bar(IDD_HELP_BAR, main.Item(IDC_BANNER));
    ASSERT_NE(bar.Handle(), nullptr);
    const LONG style = StyleOf(bar.Handle());
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_POPUP | WS_SYSMENU), 0);
    EXPECT_EQ(FontFace(bar.Handle()), "Tahoma");
    RECT client = {};
    GetClientRect(bar.Handle(), &client);
    EXPECT_EQ(client.right, bar.DialogUnits(0, 0, 365, 0).right);
    EXPECT_EQ(client.bottom, 0);
    ExpectControls(bar, kHelpBarControls, std::size(kHelpBarControls));
}

TEST(ScanProgressTemplate, IsATidyModalBoxWithItsFourControls) {
    TemplateDialog dialog(IDD_SCAN_PROGRESS);
    ASSERT_NE(dialog.Handle(), nullptr);
    const LONG style = StyleOf(dialog.Handle());
    EXPECT_EQ(style & (DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU),
              DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_VISIBLE | WS_THICKFRAME), 0);
    EXPECT_EQ(TextOf(dialog.Handle()), "Uninstaller");
    EXPECT_EQ(FontFace(dialog.Handle()), "Tahoma");

    const struct {
        int id;
        const char* className;
        const char* text;
        LONG mask, style;
    } controls[] = {
        {IDCANCEL, "Button", "_thdStop", BS_TYPEMASK, BS_PUSHBUTTON},
        {IDC_SCAN_STATUS, "Static", "Refreshing.....", kTypeMask, SS_LEFT},
        {IDC_SCAN_PROGRESS, "msctls_progress32", "Progress1", PBS_SMOOTH, PBS_SMOOTH},
        {IDC_SCAN_ICON, "Static", nullptr, kTypeMask, SS_ICON},
    };
    RECT client = {};
    GetClientRect(dialog.Handle(), &client);
    std::vector<RECT> places;
    for (const auto& c : controls) {
        HWND control = dialog.Item(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(ClassOf(control), c.className);
        if (c.text) {
            EXPECT_EQ(TextOf(control), c.text);
        }
        EXPECT_EQ(StyleOf(control) & c.mask, c.style) << c.id;
        const RECT place = RectIn(control, dialog.Handle());
        RECT inside = {};
        IntersectRect(&inside, &place, &client);
        EXPECT_TRUE(EqualRect(&inside, &place)) << c.id << " lies outside the dialog";
        for (const RECT& other : places)
            EXPECT_FALSE(IntersectRect(&inside, &place, &other)) << c.id << " overlaps";
        places.push_back(place);
    }
    EXPECT_NE(SendMessageA(dialog.Item(IDC_SCAN_ICON), STM_GETICON, 0, 0), 0);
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

TEST(ProgramResources, IconGroupsHold16To48PixelImagesWithAlpha) {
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
        EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
        for (const int size : {16, 32, 48}) {
            auto icon =
                static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(group),
                                              IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
            EXPECT_NE(icon, nullptr) << size;
            if (icon) DestroyIcon(icon);
        }
    }
}

TEST(ProgramResources, BitmapsArePlain24BitPictures) {
    const struct {
        int id, width, height;
    } bitmaps[] = {
        {IDB_BANNER, 725, 50},
        {IDB_PICTURE_DETAILS, 240, 45},
        {IDB_PICTURE_FOOTER, 97, 35},
    };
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

TEST(ProgramResources, ManifestAsksForCommonControls6AndHighestAvailable) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_NE(resource, nullptr);
    const std::string manifest(
        static_cast<const char*>(LockResource(LoadResource(module, resource))),
        SizeofResource(module, resource));
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
                             "publicKeyToken=\"6595b64144ccf1df\"", "level=\"highestAvailable\"",
                             "uiAccess=\"false\""})
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

TEST(MainDialogTemplate, ShownItPaintsItsPicturesAndIsSavedAsAScreenshot) {
    TemplateDialog dialog(IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    dialog.Show();
    // The footer picture as it is on the screen is the bitmap resource.
    const Pixels footer = BitmapResourcePixels(IDB_PICTURE_FOOTER);
    const RECT place = dialog.DialogUnits(13, 275, 0, 0);
    const Pixels shown = Pixels::OfWindow(
        dialog.Handle(),
        {place.left, place.top, place.left + footer.Width(), place.top + footer.Height()});
    EXPECT_TRUE(shown == footer);

    const std::string folder = SCREENSHOT_DIR;
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveWindowPng(dialog.Handle(), folder + "\\template129.png"));
}

}  // namespace
