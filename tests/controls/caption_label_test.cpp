// The heavy label on the real main dialog's hint label, painted on the screen.

#include "controls/caption_label.h"

#include <gtest/gtest.h>

#include "framework/unique_handle.h"
#include "resources/resource_ids.h"
#include "tests/controls/test_support.h"

namespace {

// The hint label's text as the main dialog template gives it. After any WM_SETTEXT the window
// still reports this text, because only the label's painted text changes.
constexpr char kTemplateText[] = "Select Item and Click Uninstall Button to In Progress";
// Tests find this colour by counting pixels. The disabled test first makes sure it differs from
// the system grey, so the two colours can be told apart.
constexpr COLORREF kHintColour = RGB(180, 70, 0);

class CaptionLabelTest : public testing::Test {
protected:
    // The dialog is shown so that painting reaches the screen, where the pixel reads take their
    // samples.
    void SetUp() override {
        ASSERT_NE(dialog.Handle(), nullptr);
        dialog.Show();
        window = dialog.Item(IDC_HINT_LABEL);
        ASSERT_NE(window, nullptr);
    }

    // Every painting test calls this first. It attaches the label to the hint static and then sets
    // its colour, so kHintColour is what the label paints with.
    void Attach() {
        ASSERT_TRUE(label.Attach(window));
        label.textColor = kHintColour;
    }

    // Sets the text the way the program does and lets everything repaint.
    void SetText(const char* text) {
        SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        // Without flushing the pending paints, Shown() could still read the previous text.
        PaintPending(dialog.Handle());
    }

    Pixels Shown() const { return Pixels::OfClient(window); }

    // The dialog's own background where the label is, with the label hidden.
    Pixels Background() const {
        // The label is hidden and the dialog repainted before the capture, so the pixels are the
        // dialog's own background. SW_SHOWNA brings the label back without changing which window
        // is active.
        ShowWindow(window, SW_HIDE);
        PaintPending(dialog.Handle());
        RECT area = RectIn(window, dialog.Handle());
        Pixels pixels = Pixels::OfWindow(dialog.Handle(), area);
        ShowWindow(window, SW_SHOWNA);
        PaintPending(dialog.Handle());
        return pixels;
    }

    // How `text` looks drawn with `format` in the dialog font (or `base`) at
    // weight 900 on the label's background: what the label must show.
    Pixels Expected(const char* text, UINT format, COLORREF colour, HGDIOBJ base = nullptr) const {
        // The background is taken first because it hides and repaints the label. The memory
        // surface is filled with the pixel at (0, 0), so the background must be one colour across
        // the label for the comparison to hold.
        const Pixels background = Background();
        RECT client = {};
        GetClientRect(window, &client);
        MemorySurface surface(client.right, client.bottom, background.At(0, 0));
        LOGFONTA description = {};
        GetObjectA(base
                       ? base
                       : reinterpret_cast<HGDIOBJ>(SendMessageA(dialog.Handle(), WM_GETFONT, 0, 0)),
                   sizeof description, &description);
        description.lfWeight = 900;
        // The surface and the label's client area are the same size, so the two can be compared
        // pixel by pixel.
        UniqueGdiObject font(CreateFontIndirectA(&description));
        HGDIOBJ previous = SelectObject(surface.Dc(), font.get());
        SetBkMode(surface.Dc(), TRANSPARENT);
        SetTextColor(surface.Dc(), colour);
        DrawTextA(surface.Dc(), text, -1, &client, format);
        // The old font is selected back before the UniqueGdiObject deletes the heavy font at the
        // end of the scope.
        SelectObject(surface.Dc(), previous);
        return surface.Read();
    }

    TemplateDialog dialog{IDD_MAIN_DIALOG};
    HWND window = nullptr;
    CaptionLabel label;
};

TEST_F(CaptionLabelTest, AttachCopiesTheTextAndSetTextChangesOnlyThePaintedText) {
    Attach();
    EXPECT_EQ(label.Text(), kTemplateText);
    EXPECT_EQ(label.Handle(), window);

    const struct {
        const char* sent;
        const char* painted;
    } cases[] = {
        {"Total: 12 programs", "Total: 12 programs"},
        {"", ""},
        {nullptr, ""},
        {"again", "again"},
    };
    // The cases run in order, so "again" after the null case shows the label still takes text
    // after being given a null pointer.
    for (const auto& c : cases) {
        // A static reports success to SetWindowTextA, and so does the label.
        EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.sent)), TRUE);
        EXPECT_EQ(label.Text(), c.painted);
        char shown[128] = {};
        GetWindowTextA(window, shown, sizeof shown);
        // The static's own text stays the template text in every case.
        EXPECT_STREQ(shown, kTemplateText) << "after " << (c.sent ? c.sent : "null");
    }
}

TEST_F(CaptionLabelTest, PaintsItsTextHeavyAndTransparentAsTheStyleSays) {
    Attach();
    const COLORREF colour = kHintColour;
    // Alone on the dialog, taller than a line and narrower than the long text,
    // so that vertical centring, cutting and wrapping all show.
    for (HWND child : dialog.Children())
        if (child != window) ShowWindow(child, SW_HIDE);
    // Every other child is hidden, so no other control can cover the label or paint into the
    // captured area.
    const RECT area = dialog.DialogUnits(7, 150, 120, 30);
    SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const char kLong[] = "Several words that are far too long for one line of this label";
    const struct {
        LONG style;
        const char* text;
        const char* expectedText;
        UINT expectedFormat;
    } cases[] = {
        {SS_LEFT | SS_CENTERIMAGE, kLong, kLong, DT_LEFT | DT_VCENTER | DT_SINGLELINE},
        {SS_LEFT, kLong, kLong, DT_LEFT | DT_WORDBREAK},
        {SS_CENTER | SS_CENTERIMAGE, "Centred", "Centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {SS_RIGHT, "Right", "Right", DT_RIGHT | DT_WORDBREAK},
        // Ampersands mark mnemonics; two of them show one.
        {SS_LEFT | SS_CENTERIMAGE, "Tom && Jerry", "Tom & Jerry",
         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX},
        {SS_LEFT | SS_CENTERIMAGE, "&Underlined", "&Underlined",
         DT_LEFT | DT_VCENTER | DT_SINGLELINE},
    };
    // Clearing the bits in 0x2FF removes the static's type, SS_NOPREFIX and SS_CENTERIMAGE. Each
    // case's style then stands alone instead of adding to the one before.
    const LONG otherBits = GetWindowLongA(window, GWL_STYLE) & ~0x2FF;
    for (const auto& c : cases) {
        SetWindowLongA(window, GWL_STYLE, otherBits | c.style);
        SetText(c.text);
        const Pixels expected = Expected(c.expectedText, c.expectedFormat, colour);
        const Pixels background = Background();
        // Checking for ink rules out a pass where both the shown and expected pictures are blank.
        // The check against the background does the same for the label's side.
        EXPECT_GT(expected.Count(colour), 0) << c.text;
        EXPECT_TRUE(Shown() == expected) << c.text << ", style " << c.style;
        EXPECT_FALSE(Shown() == background) << c.text;
    }
}

// A font given to the label (the controls' font at another screen scale):
// the label paints the heavy variant of that font from then on.
TEST_F(CaptionLabelTest, PaintsTheHeavyVariantOfAFontItIsGiven) {
    Attach();
    LOGFONTA description = {};
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(dialog.Handle(), WM_GETFONT, 0, 0)),
               sizeof description, &description);
    // With integer arithmetic, a height of -11 becomes -33 / 2 = -16.
    description.lfHeight = description.lfHeight * 3 / 2;
    const UniqueGdiObject larger(CreateFontIndirectA(&description));
    const RECT area = dialog.DialogUnits(7, 170, 200, 16);
    SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    SetText("Larger text");
    const Pixels before = Expected("Larger text", format, kHintColour);
    EXPECT_TRUE(Shown() == before);

    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(larger.get()), TRUE);
    PaintPending(dialog.Handle());
    const Pixels after = Expected("Larger text", format, kHintColour, larger.get());
    // The two expected pictures must differ, or the test could not tell whether the label took up
    // the new font.
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(Shown() == after);
    // The static keeps the font too, as any static does.
    EXPECT_EQ(SendMessageA(window, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(larger.get()));
}

TEST_F(CaptionLabelTest, ShorterOrEmptyTextLeavesNoTraceOfTheLongerOne) {
    Attach();
    const Pixels background = Background();
    const COLORREF face = background.At(0, 0);
    // The long run of wide letters spreads ink over more than three quarters of the width. Any ink
    // left over from it would push the narrow text's bounds far to the right.
    SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const RECT wide = Shown().InkBounds(face);
    ASSERT_GT(wide.right, Shown().Width() * 3 / 4);

    SetText("ii");
    const RECT narrow = Shown().InkBounds(face);
    EXPECT_GT(narrow.right, 0);
    EXPECT_LT(narrow.right, wide.right / 4);
    EXPECT_TRUE(Shown() == Expected("ii", DT_LEFT | DT_VCENTER | DT_SINGLELINE, kHintColour));

    SetText("");
    // Empty text must leave exactly the dialog's background, with no ink from earlier text.
    EXPECT_TRUE(Shown() == background);
}

TEST_F(CaptionLabelTest, DisabledTextIsGreyAndEnablingRestoresItsColour) {
    Attach();
    SetText("Totals line in colour");
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    ASSERT_NE(grey, kHintColour);
    const struct {
        BOOL enabled;
        COLORREF present, absent;
    } cases[] = {
        {FALSE, grey, kHintColour},
        {TRUE, kHintColour, grey},
        {FALSE, grey, kHintColour},
    };
    // Disabling a second time shows the change can be repeated. A count of zero for the absent
    // colour means not one pixel of the other colour remains anywhere.
    for (const auto& c : cases) {
        EnableWindow(window, c.enabled);
        PaintPending(dialog.Handle());
        const Pixels shown = Shown();
        EXPECT_GT(shown.Count(c.present), 0) << "enabled " << c.enabled;
        EXPECT_EQ(shown.Count(c.absent), 0) << "enabled " << c.enabled;
    }
}

// Without a window, Attach copies no text, and textColor keeps its default of black.
TEST(CaptionLabel, WithoutAWindowAttachFailsAndNothingIsCopied) {
    CaptionLabel label;
    EXPECT_FALSE(label.Attach(nullptr));
    EXPECT_EQ(label.Text(), "");
    EXPECT_EQ(label.textColor, RGB(0, 0, 0));
}

}  // namespace
