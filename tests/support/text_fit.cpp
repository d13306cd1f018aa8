#include "tests/support/text_fit.h"

#include <cstdio>

namespace {

constexpr int kDefaultDpi = 96;
constexpr int kDialogPoints = 8;
constexpr int kPointsPerInch = 72;
// Pixels at 96 DPI that each kind of control keeps free around its text: a
// push button its raised edge and focus rectangle, a group box the indent of
// its heading, an edit box its inner margins. Scaled with the control.
constexpr int kButtonMargin = 3;
constexpr int kGroupIndent = 8;
constexpr int kEditMargin = 2;

int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, kDefaultDpi); }

bool Is(const TextPlace& place, const char* className) {
    return lstrcmpiA(place.className.c_str(), className) == 0;
}

// Room left for the text in the control: width and height, and whether the
// control wraps its text into that width.
struct Room {
    int width;
    int height;
    bool wraps;
};

Room RoomFor(const TextPlace& place) {
    const int width = place.client.cx;
    const int height = place.client.cy;
    if (Is(place, "Button")) {
        switch (place.style & BS_TYPEMASK) {
            case BS_GROUPBOX: return {width - 2 * Scaled(kGroupIndent, place.dpi), height, false};
            case BS_OWNERDRAW:
                // The skinned button's caption: right of the image, gap at the right.
                return {width - place.leadingImage - Scaled(kButtonMargin, place.dpi), height,
                        false};
            default: {
                const int margin = Scaled(kButtonMargin, place.dpi);
                return {width - 2 * margin, height - 2 * margin, (place.style & BS_MULTILINE) != 0};
            }
        }
    }
    if (Is(place, "Edit")) {
        const int margin = Scaled(kEditMargin, place.dpi);
        return {width - 2 * margin, height, false};
    }
    // A static: one line when centred vertically or cut with an ellipsis,
    // else wrapped from the top.
    const bool oneLine = (place.style & SS_CENTERIMAGE) || (place.style & SS_ELLIPSISMASK);
    return {width, height, !oneLine};
}

UINT FormatFor(const TextPlace& place, bool wraps) {
    UINT format = DT_CALCRECT | DT_LEFT | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    if (Is(place, "Static") && (place.style & SS_NOPREFIX)) format |= DT_NOPREFIX;
    if (Is(place, "Edit")) format |= DT_NOPREFIX;
    return format;
}

SIZE TextSize(const std::string& text, HFONT font, const Room& room, UINT format) {
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT area = {0, 0, room.wraps ? room.width : 0, 0};
    DrawTextA(dc, text.c_str(), -1, &area, format);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {area.right - area.left, area.bottom - area.top};
}

}  // namespace

TextOverflow MeasureOverflow(const TextPlace& place, const std::string& text, HFONT font) {
    const Room room = RoomFor(place);
    const SIZE size = TextSize(text, font, room, FormatFor(place, room.wraps));
    return {size.cx - room.width, size.cy - room.height};
}

TextPlace PlaceOf(HWND control, int dpi) {
    TextPlace place;
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    place.className = name;
    place.style = GetWindowLongA(control, GWL_STYLE);
    RECT client = {};
    GetClientRect(control, &client);
    place.client = {client.right, client.bottom};
    place.dpi = dpi;
    return place;
}

HFONT CreateDialogFont(int dpi, LONG weight) {
    LOGFONTA font = {};
    font.lfHeight = -MulDiv(kDialogPoints, dpi, kPointsPerInch);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return CreateFontIndirectA(&font);
}

std::string Describe(const TextPlace& place, const std::string& text, HFONT font) {
    const Room room = RoomFor(place);
    const SIZE size = TextSize(text, font, room, FormatFor(place, room.wraps));
    char style[16];
    std::snprintf(style, sizeof style, "0x%08lX", static_cast<unsigned long>(place.style));
    return "\"" + text + "\" needs " + std::to_string(size.cx) + "x" + std::to_string(size.cy) +
           ", has " + std::to_string(room.width) + "x" + std::to_string(room.height) + " (" +
           place.className + ", style " + style + ", " + std::to_string(place.dpi) + " DPI)";
}
