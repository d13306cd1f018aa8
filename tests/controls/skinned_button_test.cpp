// The skinned help button on the real help strip template, inside a top-level
// window, painted on the screen and driven with the messages the system sends.

#include "controls/skinned_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/painting.h"
#include "framework/message_map.h"
#include "framework/subclassed_window.h"
#include "framework/unique_handle.h"
#include "resources/resource_ids.h"
#include "tests/controls/test_support.h"

namespace {

using ColorResult = SkinnedButton::ColorResult;
using IconResult = SkinnedButton::IconResult;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The fill and text colours differ pairwise, so a pixel comparison tells the rest look from the
// hover and pressed looks. kInitial in the colour test lists them in the order it assumes for the
// slots.
constexpr COLORREF kRestFill = RGB(0, 0, 96);
constexpr COLORREF kActiveFill = RGB(0, 64, 128);
constexpr COLORREF kActiveText = RGB(255, 255, 0);
constexpr int kStripWidth = 725;  // the banner bitmap's size
constexpr int kStripHeight = 50;

// The help strip's side of the bargain: paints the banner, sends its
// children's notifications back to them and counts the button's clicks.
class BannerParent : public MessageRouter<BannerParent, SubclassedWindow> {
public:
    // Counted in OnCommand and reset by each test case before it sends its messages. The button's
    // clicks reach these counters only through the router attached to the strip in SetUp.
    int clicks = 0;
    int doubleClicks = 0;

private:
    friend class MessageRouter<BannerParent, SubclassedWindow>;
    // Any message without an entry in kMessages goes to ReflectNotification. That is how
    // WM_CTLCOLORBTN and WM_DRAWITEM sent to the strip reach the button in the reflection test.
    bool RouteUnlisted(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return ReflectNotification(Handle(), message, wParam, lParam, result);
    }
    // Paints the banner bitmap into the DC given in wParam and returns TRUE, which marks the
    // background as erased. The transparent test compares the button with
    // BitmapResourcePixels(IDB_BANNER), so the strip has to show this same bitmap.
    bool OnEraseBackground(WPARAM wParam, LPARAM, LRESULT& result) {
        DrawBitmapResourceAcross(reinterpret_cast<HDC>(wParam), 0, IDB_BANNER, 0);
        result = TRUE;
        return true;
    }
    // Each comparison adds 1 or 0, so one notification bumps at most one counter. A WM_COMMAND
    // from any other control is still answered with 0 and counts nothing.
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
        if (LOWORD(wParam) == IDC_HELP_BUTTON) {
            clicks += HIWORD(wParam) == BN_CLICKED;
            doubleClicks += HIWORD(wParam) == BN_DOUBLECLICKED;
        }
        result = 0;
        return true;
    }

    static const MessageHandler<BannerParent> kMessages[];
};

// Ends with an empty, value-initialised entry.
const MessageHandler<BannerParent> BannerParent::kMessages[] = {
    {WM_ERASEBKGND, &BannerParent::OnEraseBackground},
    {WM_COMMAND, &BannerParent::OnCommand},
    {},
};

// A plain top-level window at the screen's top-left corner, hidden at first.
class HostWindow {
public:
    // The class is registered once, on the first construction, by the function-local static, and
    // later fixtures reuse the atom. The window procedure is DefWindowProcA, so the host does
    // nothing but frame the strip.
    HostWindow() {
        static const ATOM windowClass = [] {
            WNDCLASSA description = {};
            description.lpfnWndProc = &DefWindowProcA;
            description.hInstance = GetModuleHandleA(nullptr);
            description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            description.lpszClassName = "SkinnedButtonTestHost";
            return RegisterClassA(&description);
        }();
        // AdjustWindowRect grows the wanted client rectangle by the caption and border of kStyle.
        // The client area therefore comes out at exactly 725 x 50, the size SetUp then gives the
        // strip.
        RECT frame = {0, 0, kStripWidth, kStripHeight};
        AdjustWindowRect(&frame, kStyle, FALSE);
        // Created without WS_VISIBLE at (0, 0), so nothing is on the screen until Show. A failure
        // leaves window_ null, which SetUp asserts against.
        window_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "Help strip", kStyle, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~HostWindow() {
        if (window_) DestroyWindow(window_);
    }
    // Copying is deleted so that only one object ever destroys the window.
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
    HWND window_ = nullptr;
};

// LoadImageA with no flags loads the icon resource at the asked size. The UniqueIcon owns the
// handle until release() hands it to the button.
UniqueIcon HelpIcon(int size) {
    return UniqueIcon(static_cast<HICON>(LoadImageA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_HELP_BUTTON), IMAGE_ICON, size, size, 0)));
}

// An opaque square icon (or cursor, which has a hot spot of its own) of one colour.
UniqueIcon SolidIcon(int size, COLORREF colour, bool isIcon = true, POINT hotSpot = {}) {
    // The colour bitmap is made compatible with the screen DC, not with a memory DC, whose default
    // bitmap is monochrome. The solid colour is then copied into it from the MemorySurface.
    MemorySurface colours(size, size, colour);
    HDC screen = GetDC(nullptr);
    UniqueGdiObject image(CreateCompatibleBitmap(screen, size, size));
    ReleaseDC(nullptr, screen);
    {
        UniqueMemoryDc dc(CreateCompatibleDC(colours.Dc()));
        HGDIOBJ previous = SelectObject(dc.get(), image.get());
        BitBlt(dc.get(), 0, 0, size, size, colours.Dc(), 0, 0, SRCCOPY);
        // The previous bitmap is selected back before the memory DC is destroyed, so no DC still
        // holds the image when the icon is built from it.
        SelectObject(dc.get(), previous);
    }
    // CreateBitmap expects monochrome rows padded to 16 bits, hence (size + 15) / 16 * 2 bytes per
    // row. 16 pixels give 2 bytes and 32 give 4, so a 32 x 32 mask needs 128 bytes. With every bit
    // zero, the AND mask keeps nothing of the background, so each pixel shows the colour bitmap.
    const std::vector<BYTE> opaque(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
    UniqueGdiObject mask(CreateBitmap(size, size, 1, 1, opaque.data()));
    ICONINFO info = {};
    // With fIcon false the result is a cursor, and its hot spot comes from xHotspot and yHotspot.
    // For an icon these two are ignored.
    info.fIcon = isIcon;
    info.xHotspot = hotSpot.x;
    info.yHotspot = hotSpot.y;
    info.hbmMask = static_cast<HBITMAP>(mask.get());
    info.hbmColor = static_cast<HBITMAP>(image.get());
    // CreateIconIndirect copies both bitmaps, so the mask and image holders may delete theirs on
    // return.
    return UniqueIcon(CreateIconIndirect(&info));
}

// Tells whether a handle still names an icon: GetIconInfo fails on a destroyed one. On success it
// hands back copies of both bitmaps, which the caller must delete. The tests use it to see whether
// the button destroyed an icon it was given.
bool IsIcon(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return true;
}

// Each look has a way in (Enter) and a way out (Leave) in the fixture. The order here must match
// the name tables below, which are indexed by the enumerator's value.
enum class Look { kRest, kHover, kPressed, kDisabled, kFocused };
enum class Frame { kNone, kRaised, kSunken, kOther };

const char* Name(Look look) {
    constexpr const char* kNames[] = {"rest", "hover", "pressed", "disabled", "focused"};
    return kNames[static_cast<int>(look)];
}
const char* Name(Frame frame) {
    constexpr const char* kNames[] = {"none", "raised", "sunken", "other"};
    return kNames[static_cast<int>(frame)];
}

// Which one-pixel frame the edges of a button's pixels show; kNone when they
// are all `fill`.
Frame FrameOf(const Pixels& pixels, COLORREF fill) {
    const int right = pixels.Width() - 1;
    const int bottom = pixels.Height() - 1;
    auto edgesAre = [&](COLORREF topLeft, COLORREF bottomRight) {
        for (int x = 0; x < right; ++x)
            if (pixels.At(x, 0) != topLeft || pixels.At(x, bottom) != bottomRight) return false;
        for (int y = 0; y < bottom; ++y)
            if (pixels.At(0, y) != topLeft || pixels.At(right, y) != bottomRight) return false;
        return pixels.At(right, bottom) == bottomRight;
    };
    // Read at call time, as the expected images in the placement test are drawn with the same
    // system colours. The frameless check comes first, so edges all in the fill colour never count
    // as raised or sunken.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (edgesAre(fill, fill)) return Frame::kNone;
    if (edgesAre(light, shadow)) return Frame::kRaised;
    if (edgesAre(shadow, light)) return Frame::kSunken;
    return Frame::kOther;
}

class SkinnedButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // The real pointer stays away from the windows: only the messages the
        // tests send move it as far as the button knows.
        SetCursorPos(1270, 1010);
        // Each ASSERT here ends the test if the host, the strip or the button is missing. The
        // strip is sized to the host's client area and shown without activation, and the host
        // stays hidden until a test calls Show.
        ASSERT_NE(host.Handle(), nullptr);
        ASSERT_NE(strip.Handle(), nullptr);
        SetWindowPos(strip.Handle(), nullptr, 0, 0, kStripWidth, kStripHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(strip.Handle(), SW_SHOWNA);
        // The router is attached to the strip before any test message is sent, so the button's
        // notifications and reflected messages are routed from the start.
        ASSERT_TRUE(parent.Attach(strip.Handle()));
        window = strip.Item(IDC_HELP_BUTTON);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        // Hover and press cases can leave the button holding the mouse capture. Releasing it here
        // keeps the capture from leaking into the next test.
        if (GetCapture()) ReleaseCapture();
    }

    // The button with solid colours: a known background, distinct per look.
    void AttachOpaque() {
        // The colours are set without repainting, as nothing is shown yet. The first Show paints
        // with them.
        ASSERT_TRUE(button.Attach(window));
        ASSERT_EQ(button.SetColor(SkinnedButton::kActiveBackground, kActiveFill, false),
                  ColorResult::kSet);
        ASSERT_EQ(button.SetColor(SkinnedButton::kActiveText, kActiveText, false),
                  ColorResult::kSet);
        ASSERT_EQ(button.SetColor(SkinnedButton::kRestBackground, kRestFill, false),
                  ColorResult::kSet);
        ASSERT_EQ(button.SetColor(SkinnedButton::kRestText, kWhite, false), ColorResult::kSet);
    }

    // Shows and activates the top-level window, and paints everything.
    void Show() {
        // Activation matters: the hover test expects no frame while the thread has no active
        // window.
        ShowWindow(host.Handle(), SW_SHOW);
        SetActiveWindow(host.Handle());
        Paint();
    }
    void Paint() const { PaintPending(host.Handle()); }

    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    SIZE Size() const {
        RECT client = {};
        GetClientRect(window, &client);
        return {client.right, client.bottom};
    }
    // Near the strip's top, so that a tall button still lies within the strip.
    void Resize(int width, int height) const {
        SetWindowPos(window, nullptr, Place().x, 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Where the button is in the strip.
    POINT Place() const {
        // The button's rectangle in the strip's client coordinates. Its top-left corner is what
        // BannerAt reads from.
        const RECT place = RectIn(window, strip.Handle());
        return {place.left, place.top};
    }

    Pixels Shown() const { return Pixels::OfClient(window); }

    // What the banner holds under the button if it were at `place`.
    Pixels BannerAt(POINT place) const {
        // Pixels are collected row by row, x fastest. The result is the part of the banner that a
        // copy taken at `place` would hold, at the button's current size.
        const Pixels banner = BitmapResourcePixels(IDB_BANNER);
        const SIZE size = Size();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) pixels.push_back(banner.At(place.x + x, place.y + y));
        return Pixels(size.cx, size.cy, pixels);
    }

    // Messages as the system sends them, at a point in the button's client area.
    LRESULT Send(UINT message, WPARAM keys, POINT at) const {
        // MAKELPARAM keeps the low 16 bits of each coordinate. kOutside's -20 therefore travels as
        // 0xFFEC and reads back as -20 through the signed coordinate macros.
        return SendMessageA(window, message, keys, MAKELPARAM(at.x, at.y));
    }
    POINT Inside() const {
        const SIZE size = Size();
        // Halved by integer division: a 120 x 40 button gives (60, 20), and a 40 x 40 one gives
        // (20, 20).
        return {size.cx / 2, size.cy / 2};
    }
    // Over the strip, left of the button.
    static constexpr POINT kOutside = {-20, 5};

    void Enter(Look look) const {
        // Each look is produced the way the system would produce it: the hover by a pointer move,
        // the press by BM_SETSTATE, and so on. kRest changes nothing. The Paint afterwards makes
        // the pixels read next reflect the new state.
        switch (look) {
            case Look::kRest: break;
            case Look::kHover: Send(WM_MOUSEMOVE, 0, Inside()); break;
            case Look::kPressed: SendMessageA(window, BM_SETSTATE, TRUE, 0); break;
            case Look::kDisabled: EnableWindow(window, FALSE); break;
            case Look::kFocused: SetFocus(window); break;
        }
        Paint();
    }
    void Leave(Look look) const {
        switch (look) {
            case Look::kRest: break;
            case Look::kHover:
                // A hover leaves the button holding the capture, so the hover is cancelled first
                // and the capture then given up. Giving up the capture alone would leave the frame
                // until the pointer moves, as the capture-taken case shows.
                SendMessageA(window, WM_CANCELMODE, 0, 0);
                ReleaseCapture();
                break;
            case Look::kPressed: SendMessageA(window, BM_SETSTATE, FALSE, 0); break;
            case Look::kDisabled: EnableWindow(window, TRUE); break;
            case Look::kFocused: SetFocus(host.Handle()); break;
        }
        Paint();
    }

    // Members are built in declaration order, so host exists before strip is created on it. They
    // are destroyed in reverse order, so the button and the router go before the strip's window
    // and the host.
    HostWindow host;
    TemplateDialog strip{IDD_HELP_BAR, host.Handle()};
    BannerParent parent;
    SkinnedButton button;
    HWND window = nullptr;
};

TEST_F(SkinnedButtonTest, AttachMakesTheButtonOwnerDrawnAndKeepsItsOtherStyles) {
    // A push button's type bits are zero. OR-ing BS_OWNERDRAW into the old style therefore gives
    // exactly the owner-draw type, with every other style bit as before.
    const LONG before = GetWindowLongA(window, GWL_STYLE);
    ASSERT_EQ(before & BS_TYPEMASK, BS_PUSHBUTTON);
    ASSERT_TRUE(button.Attach(window));
    EXPECT_EQ(button.Handle(), window);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), before | BS_OWNERDRAW);

    // Attaching a null handle is refused, yet the unattached object still reports kSet for a valid
    // slot.
    SkinnedButton detached;
    EXPECT_FALSE(detached.Attach(nullptr));
    // No window: nothing to repaint.
    EXPECT_EQ(detached.SetColor(SkinnedButton::kActiveBackground, kWhite, true), ColorResult::kSet);
}

TEST_F(SkinnedButtonTest, AnswersTheReflectedColourAndDrawRequests) {
    ASSERT_TRUE(button.Attach(window));
    Show();
    HDC dc = GetDC(window);
    // Through the strip, as the parent reflects them, and sent straight back.
    EXPECT_EQ(SendMessageA(strip.Handle(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(window)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    // kReflectedMessageBase plus the original message is the form a reflected message takes. Both
    // routes return the stock NULL_BRUSH.
    EXPECT_EQ(SendMessageA(window, kReflectedMessageBase + WM_CTLCOLORBTN,
                           reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)),
              reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
    // The request covers the button's whole client area, with zero item state and zero item
    // action.
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = IDC_HELP_BUTTON;
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    // A drawing request is answered when the strip reflects it; the same
    // request sent straight to the button, as any program could send it with
    // any parameter, is no reflection and draws nothing.
    EXPECT_EQ(
        SendMessageA(strip.Handle(), WM_DRAWITEM, IDC_HELP_BUTTON, reinterpret_cast<LPARAM>(&item)),
        TRUE);
    EXPECT_EQ(SendMessageA(window, kReflectedMessageBase + WM_DRAWITEM, IDC_HELP_BUTTON,
                           reinterpret_cast<LPARAM>(&item)),
              FALSE);
    ReleaseDC(window, dc);
}

TEST_F(SkinnedButtonTest, PlacesIconAndCaptionInEveryLook) {
    AttachOpaque();
    Show();
    // The caption is measured and drawn with the button's own font, so the expected image's text
    // metrics match the button's.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // In every row iconLeft is the gap, and captionLeft is the gap plus the icon width: 3 + 16 =
    // 19, 3 + 32 = 35, 6 + 32 = 38. iconTop is (height - size) / 2, so (40 - 16) / 2 = 12 and (29
    // - 32) / 2 = -1.
    const struct {
        const char* caption;
        int iconSize;  // 0: no icon
        int width, height;
        int iconLeft, iconTop;
        int captionLeft;  // where the caption's space begins
        int gap = SkinnedButton::kDefaultImageGap;
    } cases[] = {
        // With a caption the icon sits 3 pixels from the left, vertically
        // centred, and the caption is centred in the space right of it.
        {"Help", 16, 120, 40, 3, 12, 19},
        // Without, the icon is centred both ways.
        {"", 16, 120, 40, 52, 12, 0},
        // Halving rounds toward zero: a larger icon is centred and clipped.
        {"", 32, 20, 20, -6, -6, 0},
        {"Help", 32, 90, 29, 3, -1, 35},
        // A caption wider than the button is centred over both edges.
        {"_HelpBtn", 0, 40, 20, 0, 0, 0},
        // At 200 % screen scale: the gaps twice as wide.
        {"Help", 32, 140, 40, 6, 4, 38, 6},
    };
    constexpr Look kLooks[] = {Look::kRest, Look::kHover, Look::kPressed, Look::kDisabled,
                               Look::kFocused};
    for (const auto& c : cases) {
        // Resize keeps the button's x and puts its top at 2, which keeps even the 40-pixel-tall
        // cases inside the 50-pixel strip.
        Resize(c.width, c.height);
        SetWindowTextA(window, c.caption);
        button.SetImageGap(c.gap);
        // This copy of the icon draws the expected image. The one passed to SetIconHandles is
        // released, so the button owns it. With size 0 the copy is loaded but never drawn.
        UniqueIcon icon = HelpIcon(c.iconSize);
        ASSERT_EQ(
            button.SetIconHandles(c.iconSize ? HelpIcon(c.iconSize).release() : nullptr, nullptr),
            IconResult::kSet);
        for (Look look : kLooks) {
            const bool active = look == Look::kHover || look == Look::kPressed;
            // Pressed content moves one pixel right and down, and both the hover and the pressed
            // looks use the active colours.
            const int shift = look == Look::kPressed ? 1 : 0;
            MemorySurface expected(c.width, c.height, active ? kActiveFill : kRestFill);
            HDC dc = expected.Dc();
            // The pressed look gets a sunken frame: shadow on the top and left, highlight on the
            // bottom and right. The hover frame is the reverse. The disabled and focused looks get
            // no frame.
            if (look == Look::kPressed)
                Draw3DFrame(dc, 0, 0, c.width, c.height, GetSysColor(COLOR_BTNSHADOW),
                            GetSysColor(COLOR_BTNHIGHLIGHT));
            if (look == Look::kHover)
                Draw3DFrame(dc, 0, 0, c.width, c.height, GetSysColor(COLOR_BTNHIGHLIGHT),
                            GetSysColor(COLOR_BTNSHADOW));
            // A disabled icon is drawn by DrawStateA with DSS_DISABLED, at the unshifted place.
            if (c.iconSize && look == Look::kDisabled)
                DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.get()), 0,
                           c.iconLeft, c.iconTop, c.width - c.iconLeft, c.height - c.iconTop,
                           DST_ICON | DSS_DISABLED);
            else if (c.iconSize)
                DrawIconEx(dc, c.iconLeft + shift, c.iconTop + shift, icon.get(), 0, 0, 0, nullptr,
                           DI_NORMAL);
            if (*c.caption) {
                const int length = lstrlenA(c.caption);
                HGDIOBJ previousFont = SelectObject(dc, font);
                SIZE text = {};
                GetTextExtentPoint32A(dc, c.caption, length, &text);
                // The caption is centred in the space right of captionLeft. For "Help" at 120
                // wide, x is 19 + (101 - text width) / 2. A caption wider than its space makes
                // that half negative, and it rounds toward zero.
                const int x = c.captionLeft + (c.width - c.captionLeft - text.cx) / 2 + shift;
                const int y = (c.height - text.cy) / 2 + shift;
                SetBkMode(dc, TRANSPARENT);
                // Disabled text is embossed: a highlight copy one pixel down and to the right,
                // then the shadow-coloured text at the place itself.
                if (look == Look::kDisabled) {
                    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                    TextOutA(dc, x + 1, y + 1, c.caption, length);
                    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
                } else {
                    SetTextColor(dc, active ? kActiveText : kWhite);
                }
                TextOutA(dc, x, y, c.caption, length);
                SelectObject(dc, previousFont);
            }
            // The expected image is built before the button changes its look. Each look is left
            // again, so the next one starts from rest.
            Enter(look);
            EXPECT_TRUE(Shown() == expected.Read())
                << '"' << c.caption << "\", icon " << c.iconSize << ", " << c.width << " x "
                << c.height << ", " << Name(look);
            Leave(look);
        }
    }
}

TEST_F(SkinnedButtonTest, ShowsTheHoverIconWhileActiveAndTheRestIconOtherwise) {
    AttachOpaque();
    // An empty caption leaves only the icon or the fill at the button's centre.
    SetWindowTextA(window, "");
    Show();
    constexpr COLORREF kHoverColour = RGB(250, 0, 0);
    constexpr COLORREF kRestColour = RGB(0, 250, 0);
    // The hover icon shows in the hover and pressed looks, and the rest icon shows at rest. With
    // only a rest icon, nothing but the fill shows: kRestFill at rest, kActiveFill when pressed.
    const struct {
        bool hover, rest;
        Look look;
        COLORREF shown;  // in the middle of the button
    } cases[] = {
        {true, true, Look::kRest, kRestColour},   {true, true, Look::kPressed, kHoverColour},
        {true, true, Look::kHover, kHoverColour}, {true, false, Look::kRest, kHoverColour},
        {false, true, Look::kRest, kRestFill},    {false, true, Look::kPressed, kActiveFill},
    };
    for (const auto& c : cases) {
        UniqueIcon rest = SolidIcon(16, kRestColour);
        // The handle is kept before release, so IsIcon can check afterwards whether the button
        // destroyed it.
        const HICON restHandle = rest.get();
        ASSERT_EQ(button.SetIconHandles(c.hover ? SolidIcon(16, kHoverColour).release() : nullptr,
                                        c.rest ? rest.release() : nullptr),
                  IconResult::kSet);
        // Without a hover icon a rest icon handed over is never shown, and not kept.
        EXPECT_EQ(IsIcon(restHandle), c.hover || !c.rest);
        Enter(c.look);
        const POINT middle = Inside();
        EXPECT_EQ(Shown().At(middle.x, middle.y), c.shown)
            << c.hover << c.rest << ", " << Name(c.look);
        Leave(c.look);
    }
}

TEST_F(SkinnedButtonTest, MeasuresIconsByTheirHotSpotAndDropsThemAllWhenOneFails) {
    AttachOpaque();
    SetWindowTextA(window, "");
    Resize(40, 40);
    Show();
    constexpr COLORREF kRed = RGB(250, 0, 0);
    // A cursor's hot spot is its own: the button places this one as 12 x 8.
    ASSERT_EQ(button.SetIconHandles(SolidIcon(32, kRed, false, {6, 4}).release(), nullptr),
              IconResult::kSet);
    // The expected 12 x 8 is twice the hot spot (6, 4). Centred in 40 x 40, that puts the first
    // red pixel at (14, 16).
    const RECT ink = Shown().InkBounds(kRestFill);
    EXPECT_EQ(ink.left, (40 - 12) / 2);
    EXPECT_EQ(ink.top, (40 - 8) / 2);

    const struct {
        bool goodHover;  // else the hover icon is the bad one
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        // reset() destroys this icon, so its handle can no longer be measured. The good icon is
        // released into one slot and the bad handle goes into the other, in both arrangements.
        UniqueIcon good = SolidIcon(16, kRed);
        UniqueIcon gone = SolidIcon(16, kRed);
        const HICON bad = gone.get();
        gone.reset();
        const HICON goodHandle = good.get();
        EXPECT_EQ(button.SetIconHandles(c.goodHover ? good.release() : bad,
                                        c.goodHover ? bad : good.release()),
                  IconResult::kUnmeasurable);
        // Both released: nothing but the background is left to show.
        EXPECT_FALSE(IsIcon(goodHandle));
        // The button is invalidated and painted explicitly, so the check sees its state after the
        // failed call and not an older image.
        InvalidateRect(window, nullptr, TRUE);
        Paint();
        EXPECT_EQ(Shown().Count(kRestFill), 40 * 40) << c.goodHover;
    }

    // Icons from the program's resources; a missing one leaves the button bare.
    EXPECT_EQ(
        button.SetIcons(MAKEINTRESOURCEA(IDI_HELP_BUTTON), nullptr, GetModuleHandleA(nullptr)),
        IconResult::kSet);
    // Fewer fill pixels than 40 x 40 means something was drawn. The following ID has no icon
    // resource, yet SetIcons still reports kSet and only the fill remains.
    EXPECT_LT(Shown().Count(kRestFill), 40 * 40);
    EXPECT_EQ(button.SetIcons(MAKEINTRESOURCEA(9999), nullptr, GetModuleHandleA(nullptr)),
              IconResult::kSet);
    EXPECT_EQ(Shown().Count(kRestFill), 40 * 40);
}

TEST_F(SkinnedButtonTest, SetColorChangesOnlyAValidSlotAndRepaintsWhenAsked) {
    AttachOpaque();
    Show();
    constexpr COLORREF kNew = RGB(200, 30, 30);
    // Valid slots are 0 to 3, the four kInitial entries; -1, 4 and 100 are refused. Active slots
    // change only the pressed look, and rest slots only the rest look. Without a repaint the new
    // rest text colour is stored, but the Paint that follows leaves the rest look as it was.
    const struct {
        int index;
        bool repaint;
        ColorResult result;
        bool restChanges, pressedChanges;
    } cases[] = {
        {-1, true, ColorResult::kBadIndex, false, false},
        {4, true, ColorResult::kBadIndex, false, false},
        {100, true, ColorResult::kBadIndex, false, false},
        {SkinnedButton::kActiveBackground, true, ColorResult::kSet, false, true},
        {SkinnedButton::kActiveText, true, ColorResult::kSet, false, true},
        {SkinnedButton::kRestBackground, true, ColorResult::kSet, true, false},
        {SkinnedButton::kRestText, true, ColorResult::kSet, true, false},
        {SkinnedButton::kRestText, false, ColorResult::kSet, false, false},
    };
    constexpr COLORREF kInitial[] = {kActiveFill, kActiveText, kRestFill, kWhite};
    for (const auto& c : cases) {
        // Both reference images are taken before the change; the pressed one comes from entering
        // and leaving the pressed look.
        const Pixels rest = Shown();
        Enter(Look::kPressed);
        const Pixels pressed = Shown();
        Leave(Look::kPressed);

        EXPECT_EQ(button.SetColor(c.index, kNew, c.repaint), c.result) << c.index;
        Paint();
        // Pixels is compared with ==, so a change is the negation of equality.
        EXPECT_EQ(!(Shown() == rest), c.restChanges) << c.index << ", repaint " << c.repaint;
        // Entering the pressed look repaints the button and would show a stored colour even when
        // no repaint was asked. That check therefore runs only in the repainting cases.
        if (c.repaint) {
            Enter(Look::kPressed);
            EXPECT_EQ(!(Shown() == pressed), c.pressedChanges) << c.index;
            Leave(Look::kPressed);
        }
        // Every slot is restored with a repaint so the next case starts from the initial looks.
        // This relies on the slots running in kInitial's order.
        for (int slot = 0; slot < 4; ++slot) button.SetColor(slot, kInitial[slot], true);
        Paint();
    }
}

TEST_F(SkinnedButtonTest, DoubleClickGivesTwoClicks) {
    ASSERT_TRUE(button.Attach(window));
    Show();
    enum Step { kDown, kUp, kDoubleClick, kUpOutside };
    // WM_LBUTTONDBLCLK counts as a second press, so a double click yields two BN_CLICKED and no
    // BN_DOUBLECLICKED. A release outside the button after a press yields no click.
    const struct {
        const char* name;
        std::vector<Step> steps;
        int clicks;
    } cases[] = {
        {"click", {kDown, kUp}, 1},
        {"double click", {kDown, kUp, kDoubleClick, kUp}, 2},
        {"released outside", {kDown, kUpOutside}, 0},
    };
    for (const auto& c : cases) {
        parent.clicks = parent.doubleClicks = 0;
        for (Step step : c.steps) {
            switch (step) {
                case kDown: Send(WM_LBUTTONDOWN, MK_LBUTTON, Inside()); break;
                case kUp: Send(WM_LBUTTONUP, 0, Inside()); break;
                case kDoubleClick: Send(WM_LBUTTONDBLCLK, MK_LBUTTON, Inside()); break;
                case kUpOutside: Send(WM_LBUTTONUP, 0, kOutside); break;
            }
        }
        EXPECT_EQ(parent.clicks, c.clicks) << c.name;
        EXPECT_EQ(parent.doubleClicks, 0) << c.name;
    }
}

TEST_F(SkinnedButtonTest, HoverFrameFollowsThePointerFocusAndActivation) {
    AttachOpaque();
    Show();
    enum Step {
        kMoveIn,          // pointer over the button
        kMoveInDragging,  // ... with the left button held
        kMoveOut,         // pointer over the strip
        kMoveOutDragging,
        kPress,
        kRelease,
        kReleaseOutside,
        kFocus,
        kFocusElsewhere,
        kDeactivateApp,     // the thread has no active window
        kDeactivateButton,  // WM_ACTIVATE with WA_INACTIVE
        kCancelMode,
        kDisable,
        kCaptureTaken,  // another window of the thread takes the capture
    };
    enum Holder { kNobody, kButton };
    // Each case gives the frame after painting, who holds the capture, and how many clicks reached
    // the strip. The button takes the capture when the pointer enters, which is how it learns that
    // the pointer left. No frame is drawn for a drag entering from elsewhere or for a move while
    // no window is active.
    const struct {
        const char* name;
        std::vector<Step> steps;
        Frame frame;
        Holder capture;
        int clicks;
    } cases[] = {
        {"pointer enters", {kMoveIn}, Frame::kRaised, kButton, 0},
        {"pointer moves on it", {kMoveIn, kMoveIn}, Frame::kRaised, kButton, 0},
        {"pointer leaves", {kMoveIn, kMoveOut}, Frame::kNone, kNobody, 0},
        {"drag from elsewhere", {kMoveInDragging}, Frame::kNone, kNobody, 0},
        {"application inactive", {kDeactivateApp, kMoveIn}, Frame::kNone, kNobody, 0},
        {"focus lost", {kFocus, kMoveIn, kFocusElsewhere}, Frame::kNone, kButton, 0},
        {"deactivated", {kMoveIn, kDeactivateButton}, Frame::kNone, kButton, 0},
        {"mode cancelled", {kMoveIn, kCancelMode}, Frame::kNone, kNobody, 0},
        {"disabled", {kMoveIn, kDisable}, Frame::kNone, kNobody, 0},
        // The frame stays until the pointer moves; the capture is given up.
        {"capture taken", {kMoveIn, kCaptureTaken}, Frame::kRaised, kNobody, 0},
        {"pressed", {kMoveIn, kPress}, Frame::kSunken, kButton, 0},
        // Releasing gives up the capture; the frame stays until the pointer moves.
        {"clicked", {kMoveIn, kPress, kRelease}, Frame::kRaised, kNobody, 1},
        // The button keeps the capture to finish the press itself.
        {"dragged off", {kMoveIn, kPress, kMoveOutDragging}, Frame::kNone, kButton, 0},
        {"released off",
         {kMoveIn, kPress, kMoveOutDragging, kReleaseOutside},
         Frame::kNone,
         kNobody,
         0},
        {"focus alone", {kFocus}, Frame::kNone, kNobody, 0},
    };
    for (const auto& c : cases) {
        // kDeactivateApp leaves no active window, so each case first reactivates the host and
        // asserts it.
        SetActiveWindow(host.Handle());
        ASSERT_EQ(GetActiveWindow(), host.Handle());
        parent.clicks = 0;
        for (Step step : c.steps) {
            switch (step) {
                case kMoveIn: Send(WM_MOUSEMOVE, 0, Inside()); break;
                case kMoveInDragging: Send(WM_MOUSEMOVE, MK_LBUTTON, Inside()); break;
                case kMoveOut: Send(WM_MOUSEMOVE, 0, kOutside); break;
                case kMoveOutDragging: Send(WM_MOUSEMOVE, MK_LBUTTON, kOutside); break;
                case kPress: Send(WM_LBUTTONDOWN, MK_LBUTTON, Inside()); break;
                case kRelease: Send(WM_LBUTTONUP, 0, Inside()); break;
                case kReleaseOutside: Send(WM_LBUTTONUP, 0, kOutside); break;
                case kFocus: SetFocus(window); break;
                case kFocusElsewhere: SetFocus(host.Handle()); break;
                case kDeactivateApp:
                    SetActiveWindow(nullptr);
                    ASSERT_EQ(GetActiveWindow(), nullptr);
                    break;
                case kDeactivateButton: SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0); break;
                case kCancelMode: SendMessageA(window, WM_CANCELMODE, 0, 0); break;
                case kDisable: EnableWindow(window, FALSE); break;
                case kCaptureTaken: SetCapture(strip.Handle()); break;
            }
        }
        Paint();
        // The fill only decides what counts as no frame. A sunken expectation uses the pressed
        // fill, so a frameless pressed button reads kNone rather than kOther. Raised and sunken
        // frames are found from the edge colours alone.
        const Frame frame = FrameOf(Shown(), c.frame == Frame::kSunken ? kActiveFill : kRestFill);
        EXPECT_EQ(frame, c.frame) << c.name << ": " << Name(frame);
        EXPECT_EQ(GetCapture(), c.capture == kButton ? window : nullptr) << c.name;
        EXPECT_EQ(parent.clicks, c.clicks) << c.name;

        // Back to rest for the next case.
        SendMessageA(window, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
        SendMessageA(window, BM_SETSTATE, FALSE, 0);
        EnableWindow(window, TRUE);
        SetFocus(nullptr);
        Paint();
        ASSERT_EQ(FrameOf(Shown(), kRestFill), Frame::kNone) << "after " << c.name;
    }
}

TEST_F(SkinnedButtonTest, TransparentButtonShowsTheBannerFromWhereItWasFirstPainted) {
    ASSERT_TRUE(button.Attach(window));
    // Transparency is on before the first paint, and that paint takes the banner copy at the
    // button's place. The empty caption leaves only that copy to compare.
    button.SetTransparent(true);
    SetWindowTextA(window, "");
    enum Action { kNothing, kMoveBy, kSystemColours, kTransparentAgain };
    // shownFrom indexes `places`. The copy is retaken after WM_SYSCOLORCHANGE (case 2) and after
    // SetTransparent(true) again (case 4), and kept through the moves in cases 1 and 3.
    const struct {
        const char* name;
        Action action;
        int dx;
        int shownFrom;  // index of the case whose place the copy was taken at
    } cases[] = {
        {"first paint", kNothing, 0, 0},
        {"moved", kMoveBy, -60, 0},
        {"system colours changed", kSystemColours, 0, 2},
        {"moved again", kMoveBy, -90, 2},
        {"made transparent again", kTransparentAgain, 0, 4},
    };
    std::vector<POINT> places;
    for (const auto& c : cases) {
        switch (c.action) {
            case kNothing: Show(); break;
            case kMoveBy: {
                const POINT now = Place();
                SetWindowPos(window, nullptr, now.x + c.dx, now.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                break;
            }
            case kSystemColours: SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0); break;
            case kTransparentAgain: button.SetTransparent(true); break;
        }
        // The place is recorded after the action, so places[i] is where case i painted.
        places.push_back(Place());
        // The strip repaints its banner first, under the button as well.
        InvalidateRect(strip.Handle(), nullptr, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        Paint();
        // The expected pixels come from the banner resource at the recorded place, not from the
        // screen.
        const Pixels from = BannerAt(places[c.shownFrom]);
        EXPECT_TRUE(Shown() == from) << c.name;
        // Only where the banner differs does the test tell the places apart.
        if (c.shownFrom != static_cast<int>(places.size()) - 1) {
            // When the copy is stale, the banner at the current place must differ from it;
            // otherwise this case could not show that the copy was kept.
            EXPECT_FALSE(BannerAt(places.back()) == from) << c.name;
        }
    }
}

}  // namespace
