#include "controls/caption_label.h"

#include <vector>

#include "framework/window_text.h"

namespace {

constexpr LONG kHeavyWeight = 900;

// The heavy variant of the font; the default GUI font stands in for none.
HFONT CreateHeavyFont(HGDIOBJ font) {
    LOGFONTA description = {};
    if (!font || !GetObjectA(font, sizeof description, &description))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    description.lfWeight = kHeavyWeight;
    return CreateFontIndirectA(&description);
}

// Draw-text format for the static's alignment style bits; with SS_NOPREFIX an
// "&" is drawn as it is, as the static itself would draw it.
UINT TextFormat(LONG style) {
    UINT format = DT_LEFT;
    if (style & SS_CENTER) format = DT_CENTER;
    if (style & SS_RIGHT) format = DT_RIGHT;
    format |= (style & SS_CENTERIMAGE) ? DT_VCENTER | DT_SINGLELINE : DT_WORDBREAK;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

}  // namespace

const MessageHandler<CaptionLabel> CaptionLabel::kMessages[] = {
    {WM_PAINT, &CaptionLabel::OnPaint},
    {WM_SETTEXT, &CaptionLabel::OnSetText},
    {WM_ENABLE, &CaptionLabel::OnEnable},
    {WM_SETFONT, &CaptionLabel::OnSetFont},
    {},
};

bool CaptionLabel::Attach(HWND window) {
    const bool attached = SubclassedWindow::Attach(window);
    text_ = WindowText(window);
    // The parent's font: a static has none of its own until it is given one.
    font_.reset(CreateHeavyFont(
        reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0))));
    return attached;
}

// A new font for the dialog (a new screen scale): the label follows it.
bool CaptionLabel::OnSetFont(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    font_.reset(CreateHeavyFont(reinterpret_cast<HGDIOBJ>(wParam)));
    result = CallPrevious(WM_SETFONT, wParam, lParam);
    if (LOWORD(lParam)) InvalidateWithParent();
    return true;
}

bool CaptionLabel::OnPaint(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    RECT area = {};
    GetClientRect(window, &area);
    const UINT format = TextFormat(GetWindowLongA(window, GWL_STYLE));
    if (dc && !text_.empty()) {
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ previousFont =
            SelectObject(dc, font_ ? font_.get() : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, IsWindowEnabled(window) ? textColor : GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &area, format);
        SelectObject(dc, previousFont);
    }
    EndPaint(window, &paint);
    result = 0;
    return true;
}

bool CaptionLabel::OnSetText(WPARAM, LPARAM lParam, LRESULT& result) {
    const char* text = reinterpret_cast<const char*>(lParam);
    text_ = text ? text : "";
    InvalidateWithParent();
    // Not passed on: the window keeps its attach-time text. Reported as done,
    // as a static does, so that SetWindowTextA tells its caller it worked.
    result = TRUE;
    return true;
}

bool CaptionLabel::OnEnable(WPARAM, LPARAM, LRESULT& result) {
    InvalidateWithParent();
    result = 0;
    return true;
}

void CaptionLabel::InvalidateWithParent() const {
    HWND window = Handle();
    HWND parent = GetParent(window);
    if (parent && IsWindow(parent)) {
        RECT area = {};
        GetWindowRect(window, &area);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        InvalidateRect(parent, &area, TRUE);
    }
    InvalidateRect(window, nullptr, TRUE);
}
