// The resize maps applied to the real main dialog and help bar templates.

#include "controls/dialog_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/help_bar.h"
#include "app/main_dialog.h"
#include "resources/resource_ids.h"
#include "tests/controls/test_support.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

std::string Describe(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// Every child's rectangle in the dialog's client coordinates.
std::map<HWND, RECT> ChildRects(const TemplateDialog& dialog) {
    std::map<HWND, RECT> rects;
    for (HWND child : dialog.Children()) rects[child] = RectIn(child, dialog.Handle());
    return rects;
}

SIZE ClientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// Resizes the window so that its client area changes by (dx, dy) from `base`.
SIZE ResizeClient(HWND window, SIZE base, int dx, int dy) {
    RECT frame = {};
    GetWindowRect(window, &frame);
    const SIZE now = ClientSize(window);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + base.cx + dx - now.cx,
                 frame.bottom - frame.top + base.cy + dy - now.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return ClientSize(window);
}

// The ids of a template's controls; an unnumbered static has 0, or the -1 of
// IDC_STATIC.
std::vector<int> ControlIds(const TemplateDialog& dialog) {
    std::vector<int> ids;
    for (HWND child : dialog.Children()) ids.push_back(GetDlgCtrlID(child));
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<int> MappedControls(const ResizeMapEntry* map) {
    std::vector<int> ids;
    for (const ResizeMapEntry* entry = map; entry->controlId != kResizeMapEnd.controlId; ++entry)
        ids.push_back(entry->controlId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A control added to a template but not to its window's map, or one without
// a number, would stay put while the window changes size, and the list would
// grow over it; an entry for a control that is gone, or one given twice, is a
// mistake in the map.
TEST(DialogLayout, ResizeMapsNameEachControlOfTheirTemplateOnce) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    ASSERT_NE(main.Handle(), nullptr);
    TemplateDialog helpBar(IDD_HELP_BAR, main.Item(IDC_BANNER));
    ASSERT_NE(helpBar.Handle(), nullptr);
    const struct {
        const char* name;
        const TemplateDialog& dialog;
        const ResizeMapEntry* map;
    } cases[] = {
        {"main dialog", main, MainDialog::kResizeMap},
        {"help bar", helpBar, HelpBar::kResizeMap},
    };
    for (const auto& c : cases) {
        const std::vector<int> ids = ControlIds(c.dialog);
        EXPECT_FALSE(ids.empty()) << c.name;
        EXPECT_EQ(MappedControls(c.map), ids) << c.name;
    }
}

// The program list takes what the window gains or loses: an edge of a
// control beyond the list's middle (right of it, or below it) keeps its
// distance to the window's right or bottom edge, every other edge keeps its
// place.
TEST(DialogLayout, MainDialogGivesTheRoomToTheListAndKeepsWhatLiesBeyondItAtTheEdges) {
    TemplateDialog dialog(IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    DialogLayout layout;
    layout.Record(dialog.Handle(), MainDialog::kResizeMap, true);
    const std::map<HWND, RECT> original = ChildRects(dialog);
    ASSERT_EQ(original.size(), 14u);
    const RECT list = original.at(dialog.Item(IDC_PROGRAM_LIST));
    const int middleX = (list.left + list.right) / 2;
    const int middleY = (list.top + list.bottom) / 2;
    const SIZE base = ClientSize(dialog.Handle());

    // Applied one after the other: each is measured from the recorded layout,
    // not from the one before.
    const struct { int dx, dy; } deltas[] = {{120, 80}, {-40, -25}, {7, -3}, {0, 0}};
    for (const auto& d : deltas) {
        const SIZE size = ResizeClient(dialog.Handle(), base, d.dx, d.dy);
        ASSERT_EQ(size.cx, base.cx + d.dx);
        ASSERT_EQ(size.cy, base.cy + d.dy);
        layout.Apply(size.cx, size.cy);

        std::map<HWND, RECT> expected = original;
        for (const int id : ControlIds(dialog)) {
            RECT& r = expected[dialog.Item(id)];
            r = {r.left > middleX ? r.left + d.dx : r.left, r.top > middleY ? r.top + d.dy : r.top,
                 r.right > middleX ? r.right + d.dx : r.right,
                 r.bottom > middleY ? r.bottom + d.dy : r.bottom};
        }
        for (const auto& [child, rect] : ChildRects(dialog))
            EXPECT_TRUE(SameRect(rect, expected[child]))
                << "control " << GetDlgCtrlID(child) << " at " << Describe(rect) << ", expected "
                << Describe(expected[child]) << ", delta " << d.dx << ", " << d.dy;
    }
}

TEST(DialogLayout, MissingControlsAreSkippedAndRecordingAgainReplacesTheMap) {
    TemplateDialog dialog(IDD_MAIN_DIALOG);
    ASSERT_NE(dialog.Handle(), nullptr);
    DialogLayout layout;
    layout.Record(dialog.Handle(), MainDialog::kResizeMap, true);
    DestroyWindow(dialog.Item(IDC_DETAILS_ICON));
    const SIZE base = ClientSize(dialog.Handle());
    const RECT list = RectIn(dialog.Item(IDC_PROGRAM_LIST), dialog.Handle());
    layout.Apply(base.cx + 10, base.cy + 20);
    RECT grown = RectIn(dialog.Item(IDC_PROGRAM_LIST), dialog.Handle());
    EXPECT_TRUE(SameRect(grown, {list.left, list.top, list.right + 10, list.bottom + 20}))
        << Describe(grown);

    // The new map knows only the Uninstall button: the list stays as it is now.
    const ResizeMapEntry onlyUninstall[] = {{IDC_UNINSTALL, kMoveX}, kResizeMapEnd};
    layout.Record(dialog.Handle(), onlyUninstall, false);
    const RECT button = RectIn(dialog.Item(IDC_UNINSTALL), dialog.Handle());
    layout.Apply(base.cx + 30, base.cy + 30);
    EXPECT_TRUE(SameRect(RectIn(dialog.Item(IDC_PROGRAM_LIST), dialog.Handle()), grown));
    const RECT moved = RectIn(dialog.Item(IDC_UNINSTALL), dialog.Handle());
    EXPECT_TRUE(SameRect(moved, {button.left + 30, button.top, button.right + 30, button.bottom}))
        << Describe(moved);
}

TEST(DialogLayout, OnlyTheMainDialogLimitsTracking) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    ASSERT_NE(main.Handle(), nullptr);
    TemplateDialog helpBar(IDD_HELP_BAR, main.Item(IDC_BANNER));
    ASSERT_NE(helpBar.Handle(), nullptr);
    RECT frame = {};
    GetWindowRect(main.Handle(), &frame);

    const struct {
        HWND dialog;
        const ResizeMapEntry* map;
        bool track;
        POINT expected;
    } cases[] = {
        {main.Handle(),
         MainDialog::kResizeMap,
         true,
         {frame.right - frame.left, frame.bottom - frame.top}},
        {helpBar.Handle(), HelpBar::kResizeMap, false, {-7, -9}},
        {main.Handle(), MainDialog::kResizeMap, false, {-7, -9}},
    };
    for (const auto& c : cases) {
        DialogLayout layout;
        MINMAXINFO info = {};
        info.ptMinTrackSize = {-7, -9};
        layout.LimitTracking(info);
        EXPECT_EQ(info.ptMinTrackSize.x, -7) << "before recording";
        layout.Record(c.dialog, c.map, c.track);
        // The size at recording counts, not a later one.
        SetWindowPos(main.Handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
        layout.LimitTracking(info);
        EXPECT_EQ(info.ptMinTrackSize.x, c.expected.x);
        EXPECT_EQ(info.ptMinTrackSize.y, c.expected.y);
        SetWindowPos(main.Handle(), nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
    }
}

TEST(DialogLayout, HelpButtonKeepsItsDistanceToTheRightEdge) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    ASSERT_NE(main.Handle(), nullptr);
    HWND banner = main.Item(IDC_BANNER);
    TemplateDialog helpBar(IDD_HELP_BAR, banner);
    ASSERT_NE(helpBar.Handle(), nullptr);
    // As the banner shows it: filling the banner.
    RECT strip = {};
    GetClientRect(banner, &strip);
    SetWindowPos(helpBar.Handle(), nullptr, 0, 0, strip.right, strip.bottom, SWP_NOZORDER);
    DialogLayout layout;
    layout.Record(helpBar.Handle(), HelpBar::kResizeMap, false);
    HWND button = helpBar.Item(IDC_HELP_BUTTON);
    const RECT original = RectIn(button, helpBar.Handle());

    for (const int dx : {150, -60, 0}) {
        SetWindowPos(helpBar.Handle(), nullptr, 0, 0, strip.right + dx, strip.bottom + 5,
                     SWP_NOZORDER);
        layout.Apply(strip.right + dx, strip.bottom + 5);
        const RECT now = RectIn(button, helpBar.Handle());
        EXPECT_TRUE(
            SameRect(now, {original.left + dx, original.top, original.right + dx, original.bottom}))
            << Describe(now) << " for " << dx;
    }
}

// A move to a monitor of 150 % scale: every control, the help strip's button
// inside the banner too, takes its place at the new scale and the new font,
// and the layout then anchors from the scaled places, as at 100 %.
TEST(DialogLayout, AtAnotherScaleEverythingKeepsItsProportionsAndAnchors) {
    TemplateDialog main(IDD_MAIN_DIALOG);
    ASSERT_NE(main.Handle(), nullptr);
    TemplateDialog helpBar(IDD_HELP_BAR, main.Item(IDC_BANNER));
    ASSERT_NE(helpBar.Handle(), nullptr);
    DialogLayout layout;
    layout.Record(main.Handle(), MainDialog::kResizeMap, true);
    const std::map<HWND, RECT> original = ChildRects(main);
    const RECT button = RectIn(helpBar.Item(IDC_HELP_BUTTON), helpBar.Handle());
    const SIZE base = ClientSize(main.Handle());

    constexpr int kFrom = 96, kTo = 144;
    LOGFONTA description = {};
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(main.Handle(), WM_GETFONT, 0, 0)),
               sizeof description, &description);
    description.lfHeight = MulDiv(description.lfHeight, kTo, kFrom);
    const UniqueGdiObject font(CreateFontIndirectA(&description));
    layout.Rescale(kFrom, kTo);
    ScaleDialogControls(main.Handle(), kFrom, kTo, static_cast<HFONT>(font.get()));
    const SIZE scaled = {MulDiv(base.cx, kTo, kFrom), MulDiv(base.cy, kTo, kFrom)};

    const auto within1 = [](LONG a, LONG b) { return std::abs(a - b) <= 1; };
    for (const auto& d : {SIZE{0, 0}, SIZE{90, 60}}) {
        const SIZE size = ResizeClient(main.Handle(), scaled, d.cx, d.cy);
        layout.Apply(size.cx, size.cy);
        for (const auto& [child, rect] : original) {
            RECT expected = {MulDiv(rect.left, kTo, kFrom), MulDiv(rect.top, kTo, kFrom),
                             MulDiv(rect.right, kTo, kFrom), MulDiv(rect.bottom, kTo, kFrom)};
            const int mid = (original.at(main.Item(IDC_PROGRAM_LIST)).left +
                             original.at(main.Item(IDC_PROGRAM_LIST)).right) /
                            2;
            const int midY = (original.at(main.Item(IDC_PROGRAM_LIST)).top +
                              original.at(main.Item(IDC_PROGRAM_LIST)).bottom) /
                             2;
            if (GetDlgCtrlID(child) != 0) {
                if (rect.left > mid) expected.left += d.cx;
                if (rect.right > mid) expected.right += d.cx;
                if (rect.top > midY) expected.top += d.cy;
                if (rect.bottom > midY) expected.bottom += d.cy;
            }
            const RECT now = RectIn(child, main.Handle());
            EXPECT_TRUE(within1(now.left, expected.left) && within1(now.top, expected.top) &&
                        within1(now.right, expected.right) && within1(now.bottom, expected.bottom))
                << "control " << GetDlgCtrlID(child) << " at " << Describe(now) << ", expected "
                << Describe(expected) << ", grown by " << d.cx << ", " << d.cy;
        }
    }
    // Nested: the button within the help strip.
    const RECT now = RectIn(helpBar.Item(IDC_HELP_BUTTON), helpBar.Handle());
    EXPECT_TRUE(within1(now.left, MulDiv(button.left, kTo, kFrom)) &&
                within1(now.bottom, MulDiv(button.bottom, kTo, kFrom)))
        << Describe(now);
    // Every control with a text draws in the new font; the dialogs keep
    // their own.
    const auto isPicture = [](HWND window) {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        const LONG type = GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK;
        return lstrcmpiA(name, "Static") == 0 && (type == SS_ICON || type == SS_BITMAP);
    };
    for (HWND child : main.Children()) {
        if (!isPicture(child)) {
            EXPECT_EQ(SendMessageA(child, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font.get()))
                << "control " << GetDlgCtrlID(child);
        }
    }
    EXPECT_EQ(SendMessageA(helpBar.Item(IDC_HELP_BUTTON), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(font.get()));
    EXPECT_NE(SendMessageA(helpBar.Handle(), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(font.get()));
    EXPECT_NE(SendMessageA(main.Handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font.get()));
}

}  // namespace
