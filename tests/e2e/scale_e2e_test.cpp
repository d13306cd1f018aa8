// The program at 100, 150 and 200 % screen scale (the prefix's LogPixels),
// in each shipped language: no control's text is cut, the banner fills the
// window's width, and the pictures and icons have the sizes the scale asks
// for, each drawn from its own image of that size. And a move to a monitor
// of another scale (WM_DPICHANGED, which Wine never sends) rescales it all.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>

#include "resources/resource_ids.h"
#include "settings/language_text.h"
#include "tests/e2e/action_scenario.h"
#include "tests/support/text_fit.h"

namespace {

constexpr int kDefaultDpi = 96;
constexpr UINT kDpiChangedMessage = 0x02E0;
// The program's bitmaps at 150 and 200 % are their ids plus these steps.
constexpr int kScaledBitmapIdStep = 1000;
// The help button's gap left of its icon and before its caption, at 100 %.
constexpr int kIconGap = 3;
constexpr LONG kCaptionWeight = 900;
// The banner picture's column left of its disc, at 100 %: a wider strip
// stretches it.
constexpr int kBannerSeamColumn = 600;
constexpr COLORREF kFrame = RGB(0, 0, 255);
constexpr COLORREF kInside = RGB(255, 0, 0);
// What a list keeps beside a label's text: a label the list sized itself is
// its text's width and this (measured).
constexpr int kLabelPadding = 12;

// Every size of tests/e2e/fixtures/framed.ico is a square of its size with a
// one-pixel blue frame around red, made with
//   convert -size SxS xc:'#0000ff' -fill '#ff0000' -draw 'rectangle 1,1 S-2,S-2'
// for S = 64 48 40 32 24 20 16: an image stretched from another size shows a
// frame of another width.
constexpr char kFramedIcon[] = "framed.ico";

// The scale of the prefix's screen, set for one scenario and put back after
// it (the value as it was, or none). Each program reads it as it starts; this
// test's own process keeps the scale it started with.
class ScreenScale {
public:
    explicit ScreenScale(int dpi) {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            return;
        DWORD type = 0, size = sizeof previous_;
        hadValue_ = RegQueryValueExA(key_, kValue, nullptr, &type,
                                     reinterpret_cast<BYTE*>(&previous_), &size) == ERROR_SUCCESS &&
                    type == REG_DWORD;
        const DWORD value = static_cast<DWORD>(dpi);
        set_ = RegSetValueExA(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value) == ERROR_SUCCESS;
    }
    ~ScreenScale() {
        if (!key_) return;
        if (hadValue_)
            RegSetValueExA(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_),
                           sizeof previous_);
        else
            RegDeleteValueA(key_, kValue);
        RegCloseKey(key_);
    }
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;
    bool Set() const { return set_; }

private:
    static constexpr char kValue[] = "LogPixels";
    HKEY key_ = nullptr;
    DWORD previous_ = 0;
    bool hadValue_ = false;
    bool set_ = false;
};

// What the system asks for at a scale (this process itself runs at 100 %).
int MetricForDpi(int metric, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(metric, static_cast<UINT>(dpi))
                  : MulDiv(GetSystemMetrics(metric), dpi, kDefaultDpi);
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

RECT ScreenRect(HWND window) {
    RECT rect = {};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The framed square shown in the block: its size, or a description of what
// is shown instead.
struct FramedSquare {
    int size = 0;
    std::string fault;
};
FramedSquare FindFramedSquare(const PixelBlock& block) {
    auto colour = [&](int x, int y) {
        const uint32_t pixel = block.pixels[static_cast<size_t>(y) * block.width + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    };
    RECT found = {block.width, block.height, 0, 0};
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            if (colour(x, y) == kFrame || colour(x, y) == kInside) {
                found.left = std::min<LONG>(found.left, x);
                found.top = std::min<LONG>(found.top, y);
                found.right = std::max<LONG>(found.right, x + 1);
                found.bottom = std::max<LONG>(found.bottom, y + 1);
            }
    FramedSquare square;
    if (found.right == 0) return {0, "no framed square in the block"};
    const int width = found.right - found.left, height = found.bottom - found.top;
    if (width != height)
        return {0, "a " + std::to_string(width) + "x" + std::to_string(height) + " shape at " +
                       Describe(found)};
    int wrong = 0;
    for (int y = found.top; y < found.bottom; ++y)
        for (int x = found.left; x < found.right; ++x) {
            const bool edge =
                x == found.left || y == found.top || x == found.right - 1 || y == found.bottom - 1;
            wrong += colour(x, y) != (edge ? kFrame : kInside);
        }
    if (wrong)
        return {0, std::to_string(wrong) + " pixels of the " + std::to_string(width) +
                       "-pixel square are not a one-pixel frame around red"};
    return {width, ""};
}

// A bitmap resource of the program's file at a scale of 100, 150 or 200 %.
PixelBlock BitmapAtScale(HMODULE resources, int bitmapId, int dpi) {
    const int step = (dpi - kDefaultDpi) / (kDefaultDpi / 2);
    const UniqueGdiObject bitmap(LoadImageA(resources,
                                            MAKEINTRESOURCEA(bitmapId + step * kScaledBitmapIdStep),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    return bitmap ? BitmapPixels(static_cast<HBITMAP>(bitmap.get())) : PixelBlock{};
}

// The banner strip as it must show at a scale: the picture's columns left of
// the seam at the left edge, the others (the disc) at the right edge, the
// seam column stretched between them, and the last row repeated to the bottom.
PixelBlock FilledStrip(const PixelBlock& picture, int width, int height, int dpi) {
    const int seam = MulDiv(kBannerSeamColumn, dpi, kDefaultDpi);
    const int gap = std::max(width - picture.width, 0);
    PixelBlock strip{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int column = x < seam ? x : x < seam + gap ? seam : x - gap;
            strip.pixels[static_cast<size_t>(y) * width + x] =
                picture
                    .pixels[static_cast<size_t>(std::min(y, picture.height - 1)) * picture.width +
                            column];
        }
    return strip;
}

struct ScaleCase {
    int dpi;
    const char* language;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.dpi << " DPI, " << c.language; }

class ScaledWindow : public ActionScenario {
protected:
    // Registrations: the first with the program's own icon, the second with
    // the framed icon.
    void WriteRegistrations() {
        ASSERT_TRUE(WriteRegistration("First", "Blue Harbor Mail 8.0", "C:\\no\\un.exe",
                                      {StringValue("DisplayIcon", Executable())}));
        ASSERT_TRUE(WriteRegistration("Second", "Framed Tool 2.1", "C:\\no\\un2.exe",
                                      {StringValue("DisplayIcon", FixturePath(kFramedIcon))}));
        ASSERT_TRUE(WriteRegistration("Third", "Litware Antivirus 2010", "C:\\no\\un3.exe"));
    }
    static constexpr int kRegistrations = 3;
    static constexpr int kFramedItem = 1;

    // Starts the program with the language file laid beside it as its own.
    HWND Start(const char* language) {
        CopyShippedLanguageFile(language, "Uninstaller.lng");
        language_ = language;
        const HWND mainWindow = StartProgram();
        if (mainWindow) resources_ = std::make_unique<ResourceCopy>(Executable());
        return mainWindow;
    }

    static HWND HelpButton(HWND mainWindow) {
        const HWND strip =
            FindWindowExA(GetDlgItem(mainWindow, IDC_BANNER), nullptr, "#32770", nullptr);
        return GetDlgItem(strip, IDC_HELP_BUTTON);
    }

    // Every control of the window that shows a text and cannot show it whole
    // at the scale, described. The labels show what the program painted
    // into them (their window text stays the template's).
    std::vector<std::string> CutTexts(HWND mainWindow, int dpi) {
        const RemoteListView list = ProgramList(mainWindow);
        const int programs = list.ItemCount();
        const std::map<int, std::string> painted = {
            {IDC_HINT_LABEL,
             FormatText(ShippedText(language_, "_TotalTextFormat"), static_cast<long>(programs))},
            {IDC_DETAILS_CAPTION, list.ItemText(list.SelectedItem())},
            {IDC_SEARCH_BOX, ShippedText(language_, "_SearchCue")},
        };
        const HFONT font = CreateDialogFont(dpi);
        const HFONT heavy = CreateDialogFont(dpi, kCaptionWeight);
        std::vector<std::string> cut;
        std::vector<HWND> controls;
        EnumChildWindows(mainWindow, CollectWindow, reinterpret_cast<LPARAM>(&controls));
        for (const HWND control : controls) {
            const std::string className = ClassName(control);
            const LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
            const bool picture = className == "Static" && (type == SS_ICON || type == SS_BITMAP);
            if (!IsWindowVisible(control) || picture ||
                (className != "Static" && className != "Button" && className != "Edit"))
                continue;
            const int id = GetDlgCtrlID(control);
            const bool ownWindow = GetParent(control) == mainWindow;
            const auto paintedText = painted.find(id);
            const std::string text = ownWindow && paintedText != painted.end()
                                         ? paintedText->second
                                         : WindowText(control);
            if (text.empty()) continue;
            TextPlace place = PlaceOf(control, dpi);
            if (control == HelpButton(mainWindow))
                place.leadingImage =
                    2 * MulDiv(kIconGap, dpi, kDefaultDpi) + MetricForDpi(SM_CXSMICON, dpi);
            const bool label = ownWindow && (id == IDC_HINT_LABEL || id == IDC_DETAILS_CAPTION);
            const HFONT used = label ? heavy : font;
            if (!MeasureOverflow(place, text, used).Fits())
                cut.push_back("control " + std::to_string(id) + ": " + Describe(place, text, used));
        }
        DeleteObject(font);
        DeleteObject(heavy);
        return cut;
    }

    // Every item of the program list whose label the list cuts: the label's
    // room (as the list reports it) is narrower than its text in the
    // dialog's font at the scale, with the room the list keeps beside a text.
    std::vector<std::string> CutLabels(HWND mainWindow, int dpi) {
        const HWND list = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
        const RemoteListView items = ProgramList(mainWindow);
        const HFONT font = CreateDialogFont(dpi);
        HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, font);
        std::vector<std::string> cut;
        for (int item = 0; item < items.ItemCount(); ++item) {
            RECT label = {LVIR_LABEL, 0, 0, 0};
            RemoteBuffer buffer(program.Handle(), sizeof label);
            if (!buffer.Write(&label, sizeof label) ||
                !SendMessageA(list, LVM_GETITEMRECT, item,
                              reinterpret_cast<LPARAM>(buffer.Address())) ||
                !buffer.Read(&label, sizeof label)) {
                cut.push_back("item " + std::to_string(item) + ": no label rectangle");
                continue;
            }
            const std::string text = items.ItemText(item);
            SIZE size = {};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            if (size.cx + kLabelPadding > label.right - label.left)
                cut.push_back("\"" + text + "\" needs " + std::to_string(size.cx) + ", has " +
                              std::to_string(label.right - label.left));
        }
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(font);
        return cut;
    }

    // What is wrong with the banner strip: it must span the window's client
    // width and show the picture for the scale, filled out to its edges (its
    // top and bottom rows and its right column, which no button covers).
    std::string BannerFault(HWND mainWindow, int dpi) {
        const HWND strip = GetParent(HelpButton(mainWindow));
        RECT client = {};
        GetClientRect(mainWindow, &client);
        const RECT area = ScreenRect(strip);
        if (area.right - area.left != client.right)
            return "the strip is " + std::to_string(area.right - area.left) +
                   " pixels wide in a window " + std::to_string(client.right) + " wide";
        const PixelBlock picture = BitmapAtScale(resources_->Module(), IDB_BANNER, dpi);
        if (picture.width == 0) return "no banner picture for " + std::to_string(dpi);
        const PixelBlock shown = CaptureScreen(area);
        const PixelBlock expected = FilledStrip(picture, shown.width, shown.height, dpi);
        int wrong = 0;
        for (int x = 0; x < shown.width; ++x)
            for (const int y : {0, shown.height - 1})
                wrong += shown.pixels[static_cast<size_t>(y) * shown.width + x] !=
                         expected.pixels[static_cast<size_t>(y) * shown.width + x];
        for (int y = 0; y < shown.height; ++y) {
            const size_t i = static_cast<size_t>(y) * shown.width + shown.width - 1;
            wrong += shown.pixels[i] != expected.pixels[i];
        }
        if (wrong)
            return std::to_string(wrong) + " pixels of the strip's edges at " + Describe(area) +
                   " are not the banner's";
        return "";
    }

    // What is wrong with the pictures of the details area and the foot: each
    // must show the picture for the scale, pixel for pixel, at its size.
    std::string PicturesFault(HWND mainWindow, int dpi) {
        for (const auto& [control, bitmap] :
             {std::pair<int, int>{IDC_DETAILS_PICTURE, IDB_PICTURE_DETAILS},
              {IDC_FOOTER_PICTURE, IDB_PICTURE_FOOTER}}) {
            const PixelBlock picture = BitmapAtScale(resources_->Module(), bitmap, dpi);
            const RECT area = ScreenRect(GetDlgItem(mainWindow, control));
            const PixelBlock shown = CaptureScreen(area);
            if (!(shown == picture))
                return "picture " + std::to_string(bitmap) + " at " + Describe(area) +
                       " is not its " + std::to_string(picture.width) + "x" +
                       std::to_string(picture.height) + " version for " + std::to_string(dpi);
        }
        return "";
    }

    // What is wrong with the help button's icon: it must be the help icon's
    // own image of the scale's small icon size, over the banner, where the
    // gap at the scale puts it.
    std::string HelpIconFault(HWND mainWindow, int dpi) {
        const HWND button = HelpButton(mainWindow);
        const HWND strip = GetParent(button);
        RECT stripClient = {};
        GetClientRect(strip, &stripClient);
        RECT place = {};
        GetWindowRect(button, &place);
        MapWindowPoints(nullptr, strip, reinterpret_cast<POINT*>(&place), 2);
        const PixelBlock picture = BitmapAtScale(resources_->Module(), IDB_BANNER, dpi);
        if (picture.width == 0) return "no banner picture";
        const PixelBlock under =
            Crop(FilledStrip(picture, stripClient.right, stripClient.bottom, dpi), place);
        const int size = MetricForDpi(SM_CXSMICON, dpi);
        const UniqueIcon icon(static_cast<HICON>(LoadImageA(
            resources_->Module(), MAKEINTRESOURCEA(IDI_HELP_BUTTON), IMAGE_ICON, size, size, 0)));
        const int left = MulDiv(kIconGap, dpi, kDefaultDpi);
        const int top = (under.height - size) / 2;
        const PixelBlock expected = DrawOver(under, [&](HDC dc) {
            DrawIconEx(dc, left, top, icon.get(), size, size, 0, nullptr, DI_NORMAL);
        });
        const PixelBlock shown = CaptureScreen(ScreenRect(button));
        if (shown.width != under.width || shown.height != under.height) return "button not seen";
        int inked = 0, matched = 0;
        for (int y = std::max(top, 0); y < std::min(top + size, under.height); ++y)
            for (int x = left; x < std::min(left + size, under.width); ++x) {
                const size_t i = static_cast<size_t>(y) * under.width + x;
                if (expected.pixels[i] == under.pixels[i]) continue;
                ++inked;
                matched += shown.pixels[i] == expected.pixels[i];
            }
        if (inked < size * size / 4 || matched * 10 < inked * 9)
            return std::to_string(matched) + " of the " + std::to_string(size) + "-pixel icon's " +
                   std::to_string(inked) + " pixels shown";
        return "";
    }

    // The framed icon as the program list shows it in its current view, and
    // as the details show it for the selected framed program.
    FramedSquare ListIcon(HWND mainWindow) {
        const HWND list = GetDlgItem(mainWindow, IDC_PROGRAM_LIST);
        RECT icon = {};
        if (!ItemRect(list, program.Handle(), kFramedItem, icon)) return {0, "no item rectangle"};
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&icon), 2);
        return FindFramedSquare(CaptureScreen(icon));
    }
    FramedSquare DetailsIcon(HWND mainWindow) {
        return FindFramedSquare(
            CaptureScreen(ScreenRect(GetDlgItem(mainWindow, IDC_DETAILS_ICON))));
    }

    // Waits until the check finds nothing wrong; its last finding.
    static std::string Settled(const std::function<std::string()>& check) {
        std::string fault;
        WaitUntil([&] {
            fault = check();
            return fault.empty();
        });
        return fault;
    }

    // The list measures its labels when it first draws its items: until
    // then it reports the room it gives a list without items.
    void ExpectLabelsWhole(HWND mainWindow, int dpi) {
        std::vector<std::string> labels;
        WaitUntil([&] { return (labels = CutLabels(mainWindow, dpi)).empty(); });
        std::string lines;
        for (const std::string& line : labels) lines += "\n  " + line;
        EXPECT_TRUE(labels.empty()) << "in the program list:" << lines;
    }

    // Every check of the drawing at the scale, the list in list view with an
    // item other than the framed one selected.
    void ExpectDrawnAtScale(HWND mainWindow, int dpi) {
        const std::vector<std::string> cut = CutTexts(mainWindow, dpi);
        std::string lines;
        for (const std::string& line : cut) lines += "\n  " + line;
        EXPECT_TRUE(cut.empty()) << lines;
        ExpectLabelsWhole(mainWindow, dpi);
        EXPECT_EQ(Settled([&] { return BannerFault(mainWindow, dpi); }), "");
        EXPECT_EQ(Settled([&] { return PicturesFault(mainWindow, dpi); }), "");
        EXPECT_EQ(Settled([&] { return HelpIconFault(mainWindow, dpi); }), "");
        const int small = MetricForDpi(SM_CXSMICON, dpi);
        FramedSquare icon;
        WaitUntil([&] { return (icon = ListIcon(mainWindow)).size == small; });
        EXPECT_EQ(icon.size, small) << "small icon in the list: " << icon.fault;
    }

    std::unique_ptr<ResourceCopy> resources_;
    std::string language_;
};

class AtScreenScale : public ScaledWindow, public testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override {
        ScaledWindow::SetUp();
        scale_ = std::make_unique<ScreenScale>(GetParam().dpi);
        ASSERT_TRUE(scale_->Set());
        WriteRegistrations();
    }
    void TearDown() override {
        ScaledWindow::TearDown();
        scale_.reset();
    }

    std::unique_ptr<ScreenScale> scale_;
};

// Texts, banner, pictures and the list's small icons at the scale; then the
// banner across the maximised window.
TEST_P(AtScreenScale, TextsWholeBannerAcrossPicturesAndIconsAtTheirSizes) {
    const ScaleCase& c = GetParam();
    SetCursorPos(0, 0);
    const HWND mainWindow = Start(c.language);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ProgramList(mainWindow).ItemCount(), kRegistrations);
    ASSERT_EQ(ProgramList(mainWindow).SelectedItem(), 0);
    ExpectDrawnAtScale(mainWindow, c.dpi);
    if (std::string(c.language) == "en")
        SaveNamedScreenshot("main-window-" + std::to_string(c.dpi) + "dpi.png");

    // Maximised by the program itself: a size given from this process would
    // be converted between the two processes' scales by Wine.
    SendMessageA(mainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(Responds(mainWindow));
    ASSERT_TRUE(IsZoomed(mainWindow));
    EXPECT_EQ(Settled([&] { return BannerFault(mainWindow, c.dpi); }), "") << "maximised";
}

// The large icons of the icon view and the selected program's icon in the
// details: the system's large icon size at the scale.
TEST_P(AtScreenScale, LargeIconsAtTheSystemsSize) {
    const ScaleCase& c = GetParam();
    // Large icons from the start, as the view settings file says.
    ASSERT_TRUE(
        WriteWholeFile(ProgramFile("Uninstaller.xml"),
                       "<?xml version=\"1.0\"?><Config><LargeIcon custom=\"1\"/></Config>"));
    const HWND mainWindow = Start(c.language);
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ASSERT_EQ(ListViewType(GetDlgItem(mainWindow, IDC_PROGRAM_LIST)), static_cast<DWORD>(LVS_ICON));
    const int large = MetricForDpi(SM_CXICON, c.dpi);
    FramedSquare icon;
    WaitUntil([&] { return (icon = ListIcon(mainWindow)).size == large; });
    EXPECT_EQ(icon.size, large) << "large icon in the list: " << icon.fault;

    ASSERT_TRUE(ProgramList(mainWindow).Select(kFramedItem));
    WaitUntil([&] { return (icon = DetailsIcon(mainWindow)).size == large; });
    EXPECT_EQ(icon.size, large) << "icon in the details: " << icon.fault;
}

const ScaleCase kScaleCases[] = {
    {96, "en"}, {144, "en"}, {192, "en"}, {96, "de"}, {144, "de"}, {192, "de"},
    {96, "fr"}, {144, "fr"}, {192, "fr"}, {96, "es"}, {144, "es"}, {192, "es"},
};
INSTANTIATE_TEST_SUITE_P(, AtScreenScale, testing::ValuesIn(kScaleCases), [](const auto& info) {
    return std::to_string(info.param.dpi) + "dpi_" + info.param.language;
});

// Memory at one address in both processes: a message's pointer then means
// the same in the program as here, whether or not the system copies what it
// points to between the processes.
class SharedAddress {
public:
    SharedAddress(HANDLE process, size_t size) : process_(process) {
        for (uintptr_t hint = 0x30000000; hint < 0x70000000 && !local_; hint += 0x01000000) {
            void* remote = VirtualAllocEx(process, reinterpret_cast<void*>(hint), size,
                                          MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (!remote) continue;
            local_ = VirtualAlloc(remote, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (local_) {
                remote_ = remote;
            } else {
                VirtualFreeEx(process, remote, 0, MEM_RELEASE);
            }
        }
    }
    ~SharedAddress() {
        if (local_) VirtualFree(local_, 0, MEM_RELEASE);
        if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    }
    SharedAddress(const SharedAddress&) = delete;
    SharedAddress& operator=(const SharedAddress&) = delete;

    void* Address() const { return local_; }
    bool Write(const void* data, size_t size) const {
        if (!local_) return false;
        std::copy_n(static_cast<const char*>(data), size, static_cast<char*>(local_));
        SIZE_T written = 0;
        return WriteProcessMemory(process_, remote_, data, size, &written) && written == size;
    }

private:
    HANDLE process_;
    void* local_ = nullptr;
    void* remote_ = nullptr;
};

class MovedToAnotherScale : public ScaledWindow {
protected:
    void SetUp() override {
        ScaledWindow::SetUp();
        WriteRegistrations();
    }
};

// Started at 100 %, then told that the window now stands on a monitor of
// 200 %, as Windows tells a program that is aware of each monitor's scale:
// the window takes the suggested place, and everything in it is drawn as if
// it had started at 200 %.
TEST_F(MovedToAnotherScale, EverythingIsDrawnAtTheNewScale) {
    constexpr int kNewDpi = 192;
    SetCursorPos(0, 0);
    const HWND mainWindow = Start("en");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ExpectDrawnAtScale(mainWindow, kDefaultDpi);

    RECT window = {};
    GetWindowRect(mainWindow, &window);
    const RECT suggested = {0, 0, MulDiv(window.right - window.left, kNewDpi, kDefaultDpi),
                            MulDiv(window.bottom - window.top, kNewDpi, kDefaultDpi)};
    const SharedAddress rect(program.Handle(), sizeof suggested);
    ASSERT_TRUE(rect.Write(&suggested, sizeof suggested));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(mainWindow, kDpiChangedMessage, MAKEWPARAM(kNewDpi, kNewDpi),
                                    reinterpret_cast<LPARAM>(rect.Address()), SMTO_NORMAL,
                                    kWaitLimitMs, &answer));
    ASSERT_TRUE(Responds(mainWindow));
    GetWindowRect(mainWindow, &window);
    EXPECT_TRUE(EqualRect(&window, &suggested)) << Describe(window);

    ExpectDrawnAtScale(mainWindow, kNewDpi);
    ASSERT_TRUE(ProgramList(mainWindow).Select(kFramedItem));
    FramedSquare icon;
    const int large = MetricForDpi(SM_CXICON, kNewDpi);
    WaitUntil([&] { return (icon = DetailsIcon(mainWindow)).size == large; });
    EXPECT_EQ(icon.size, large) << "icon in the details: " << icon.fault;
    RedrawWindow(mainWindow, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(Responds(mainWindow));
    Sleep(1000);
    SaveNamedScreenshot("main-window-moved-to-192dpi.png");
}

// A program installed while the list is open, its name longer than any
// listed before: after a refresh the list view shows it whole.
TEST_F(MovedToAnotherScale, ALongerNameFoundByARefreshIsShownWhole) {
    const HWND mainWindow = Start("en");
    ASSERT_NE(mainWindow, nullptr) << program.Describe();
    ExpectLabelsWhole(mainWindow, kDefaultDpi);
    ASSERT_TRUE(WriteRegistration("Fourth", "Contoso Document Management Suite 2026 Enterprise",
                                  "C:\\no\\un4.exe"));

    const RemoteListView list = ProgramList(mainWindow);
    PostKeys(GetDlgItem(mainWindow, IDC_PROGRAM_LIST), {VK_F5});
    ASSERT_TRUE(WaitUntil([&] {
        return list.ItemCount() == kRegistrations + 1 && !ScanDialogOpen(program.Id());
    })) << "no rescan";
    ExpectLabelsWhole(mainWindow, kDefaultDpi);
}

}  // namespace
