#include "controls/skinned_button.h"

#include <windowsx.h>

#include <string>
#include <utility>

#include "controls/painting.h"
#include "framework/window_text.h"

namespace {

constexpr UINT kMeasureFormat = DT_CALCRECT | DT_WORDBREAK | DT_CENTER;
constexpr UINT kCaptionFormat = DT_WORDBREAK | DT_CENTER;

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// An icon's size from its hot spot, which for an icon is its centre. False when
// the handle is no icon.
bool MeasureIcon(HICON icon, int& width, int& height) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return false;
    // GetIconInfo hands out copies of both bitmaps.
    UniqueGdiObject mask(info.hbmMask);
    UniqueGdiObject colour(info.hbmColor);
    width = 2 * static_cast<int>(info.xHotspot);
    height = 2 * static_cast<int>(info.yHotspot);
    return true;
}

}  // namespace

const MessageHandler<SkinnedButton> SkinnedButton::kMessages[] = {
    {WM_MOUSEMOVE, &SkinnedButton::OnMouseMove},
    {WM_LBUTTONDOWN, &SkinnedButton::OnLeftButtonDown},
    // A double click counts as a second press, so that it gives a second
    // click instead of the owner-drawn button's double-click notification.
    {WM_LBUTTONDBLCLK, &SkinnedButton::OnLeftButtonDown},
    {WM_KILLFOCUS, &SkinnedButton::OnKillFocus},
    {WM_ACTIVATE, &SkinnedButton::OnActivate},
    {WM_ENABLE, &SkinnedButton::OnEnable},
    {WM_CANCELMODE, &SkinnedButton::OnCancelMode},
    {WM_CAPTURECHANGED, &SkinnedButton::OnCaptureChanged},
    {WM_SYSCOLORCHANGE, &SkinnedButton::OnSysColorChange},
    {kReflectedMessageBase + WM_DRAWITEM, &SkinnedButton::OnDrawItem},
    {kReflectedMessageBase + WM_CTLCOLORBTN, &SkinnedButton::OnControlColor},
    {},
};

SkinnedButton::SkinnedButton()
    : colors_{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE),
              GetSysColor(COLOR_BTNTEXT)} {}

SkinnedButton::~SkinnedButton() = default;

bool SkinnedButton::Attach(HWND window) {
    if (IsWindow(window))
        SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | BS_OWNERDRAW);
    return SubclassedWindow::Attach(window);
}

void SkinnedButton::SetTransparent(bool repaint) {
    transparent_ = true;
    background_.Reset();
    if (repaint && IsWindow(Handle())) Invalidate();
}

SkinnedButton::ColorResult SkinnedButton::SetColor(int index, COLORREF colour, bool repaint) {
    if (index < 0 || index >= static_cast<int>(sizeof colors_ / sizeof colors_[0]))
        return ColorResult::kBadIndex;
    colors_[index] = colour;
    if (repaint && IsWindow(Handle())) Invalidate();
    return ColorResult::kSet;
}

SkinnedButton::IconResult SkinnedButton::SetIcons(const char* hoverIcon, const char* restIcon,
                                                  HINSTANCE module) {
    // No size asked for: each icon comes at the size the loader picks.
    auto load = [module](const char* name) -> HICON {
        return name ? static_cast<HICON>(LoadImageA(module, name, IMAGE_ICON, 0, 0, 0)) : nullptr;
    };
    HICON hover = load(hoverIcon);
    return SetIconHandles(hover, load(restIcon));
}

SkinnedButton::IconResult SkinnedButton::SetIconHandles(HICON hover, HICON rest) {
    ReleaseIcons();
    UniqueIcon hoverOwner(hover);
    UniqueIcon restOwner(rest);
    // A rest icon alone is never shown, so it is dropped at once.
    if (hoverOwner) {
        hoverIcon_.icon = std::move(hoverOwner);
        restIcon_.icon = std::move(restOwner);
    }
    for (IconSlot* slot : {&hoverIcon_, &restIcon_}) {
        if (slot->icon && !MeasureIcon(slot->icon.get(), slot->width, slot->height)) {
            ReleaseIcons();
            return IconResult::kUnmeasurable;
        }
    }
    if (IsWindow(Handle()))
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return IconResult::kSet;
}

void SkinnedButton::ReleaseIcons() {
    hoverIcon_ = {};
    restIcon_ = {};
}

bool SkinnedButton::OnMouseMove(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_MOUSEMOVE, wParam, lParam);
    TrackHover(wParam, lParam);
    result = 0;
    return true;
}

bool SkinnedButton::OnLeftButtonDown(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Handled here so that a double click reaches the button as a press.
    CallPrevious(WM_LBUTTONDOWN, wParam, lParam);
    result = 0;
    return true;
}

bool SkinnedButton::OnKillFocus(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_KILLFOCUS, wParam, lParam);
    EndHover();
    result = 0;
    return true;
}

bool SkinnedButton::OnActivate(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_ACTIVATE, wParam, lParam);
    if (LOWORD(wParam) == WA_INACTIVE) EndHover();
    result = 0;
    return true;
}

bool SkinnedButton::OnEnable(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_ENABLE, wParam, lParam);
    if (!wParam) EndHover();
    result = 0;
    return true;
}

bool SkinnedButton::OnCancelMode(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_CANCELMODE, wParam, lParam);
    EndHover();
    result = 0;
    return true;
}

bool SkinnedButton::OnCaptureChanged(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Taken away by another window: the frame stays until the pointer moves
    // again, and the next move over the button takes the capture back. The
    // button capturing again itself (a press while hovered) is no loss: the
    // press must keep the capture to follow a drag off the button.
    if (hover_ && reinterpret_cast<HWND>(lParam) != Handle()) {
        ReleaseCapture();
        Invalidate();
    }
    result = CallPrevious(WM_CAPTURECHANGED, wParam, lParam);
    return true;
}

bool SkinnedButton::OnSysColorChange(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    CallPrevious(WM_SYSCOLORCHANGE, wParam, lParam);
    // The parent repaints in the new colours: the next paint copies it again.
    background_.Reset();
    result = 0;
    return true;
}

bool SkinnedButton::OnDrawItem(WPARAM, LPARAM lParam, LRESULT& result) {
    // Only the parent's own reflection carries a drawing record; the same
    // message from elsewhere draws nothing.
    const bool reflected = lParam && IsReflecting(kReflectedMessageBase + WM_DRAWITEM, lParam);
    if (reflected) Paint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = reflected ? TRUE : FALSE;
    return true;
}

bool SkinnedButton::OnControlColor(WPARAM, LPARAM, LRESULT& result) {
    // The button's own erase must not paint over what the parent shows.
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
}

void SkinnedButton::TrackHover(WPARAM keys, LPARAM position) {
    HWND window = Handle();
    const bool leftDown = (keys & MK_LBUTTON) != 0;
    // A press that began elsewhere never starts hover.
    if (leftDown && !hover_) return;
    // The capture tells when the pointer leaves; no hover while another
    // application is active.
    if (GetCapture() != window && IsWindow(GetActiveWindow()) && IsWindow(GetParent(window))) {
        hover_ = true;
        SetCapture(window);
        Invalidate();
        return;
    }
    POINT point = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ClientToScreen(window, &point);
    HWND under = WindowFromPoint(point);
    if (!under || under == window) return;
    if (hover_) {
        hover_ = false;
        Invalidate();
    }
    // While the left button is held the button keeps the capture, so that it
    // can finish (or cancel) the press itself.
    if (!leftDown) ReleaseCapture();
}

void SkinnedButton::EndHover() {
    if (!hover_) return;
    hover_ = false;
    Invalidate();
}

void SkinnedButton::Invalidate() const { InvalidateRect(Handle(), nullptr, TRUE); }

void SkinnedButton::Paint(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& area = item.rcItem;
    pressed_ = (item.itemState & ODS_SELECTED) != 0;
    disabled_ = (item.itemState & ODS_DISABLED) != 0;
    SetBkMode(dc, TRANSPARENT);

    if (transparent_)
        DrawParentCopy(dc);
    else
        DrawBackground(dc, area);

    if (pressed_)
        DrawBorder(dc, area);
    else if (hover_)
        Draw3DFrame(dc, area.left, area.top, Width(area), Height(area),
                    GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));

    // Read at each paint, so that a translated or changed caption shows.
    const std::string caption = WindowText(Handle());
    RECT captionArea = area;
    if (hoverIcon_.icon) DrawImage(dc, area, !caption.empty(), captionArea);
    if (!caption.empty()) DrawCaption(dc, caption.c_str(), captionArea);
    // Focus changes nothing visible: the button has no focus rectangle.
}

void SkinnedButton::DrawBackground(HDC dc, const RECT& item) const {
    UniqueGdiObject brush(
        CreateSolidBrush(colors_[IsActiveLook() ? kActiveBackground : kRestBackground]));
    FillRect(dc, &item, static_cast<HBRUSH>(brush.get()));
}

void SkinnedButton::DrawBorder(HDC dc, const RECT& item) const {
    Draw3DFrame(dc, item.left, item.top, Width(item), Height(item), GetSysColor(COLOR_BTNSHADOW),
                GetSysColor(COLOR_BTNHIGHLIGHT));
}

void SkinnedButton::DrawParentCopy(HDC dc) {
    HWND window = Handle();
    HWND parent = GetParent(window);
    WindowDc parentDc(parent);
    RECT client = {};
    GetClientRect(window, &client);
    RECT place = {};
    GetWindowRect(window, &place);
    ScreenToClient(parent, reinterpret_cast<POINT*>(&place.left));
    ScreenToClient(parent, reinterpret_cast<POINT*>(&place.right));
    // Taken once and kept, so that repainting the button never makes the
    // parent repaint; it stays the pixels of where the button first was.
    if (background_.Empty() && parentDc.Get())
        background_.Take(parentDc.Get(), place.left, place.top, client.right, client.bottom);
    background_.DrawOn(dc, client.right, client.bottom);
}

void SkinnedButton::DrawImage(HDC dc, const RECT& item, bool hasCaption, RECT& caption) const {
    const IconSlot& slot = (IsActiveLook() || !restIcon_.icon) ? hoverIcon_ : restIcon_;
    // Signed halving: an icon larger than the button is centred and clipped.
    RECT image = item;
    if (hasCaption) {
        image.left = item.left + imageGap_;
        caption.left += slot.width + imageGap_;
    } else {
        image.left = item.left + (Width(item) - slot.width) / 2;
    }
    image.top = item.top + (Height(item) - slot.height) / 2;
    if (pressed_) OffsetRect(&image, 1, 1);
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(slot.icon.get()), 0, image.left,
               image.top, Width(image), Height(image),
               DST_ICON | (disabled_ ? DSS_DISABLED : DSS_NORMAL));
}

void SkinnedButton::DrawCaption(HDC dc, const char* caption, RECT area) const {
    if (pressed_) OffsetRect(&area, 1, 1);
    const RECT frame = area;
    DrawTextA(dc, caption, -1, &area, kMeasureFormat);
    OffsetRect(&area, (Width(frame) - Width(area)) / 2, (Height(frame) - Height(area)) / 2);
    if (disabled_) {
        // Engraved: a light copy one pixel down and right under the shadow.
        OffsetRect(&area, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, caption, -1, &area, kCaptionFormat);
        OffsetRect(&area, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        DrawTextA(dc, caption, -1, &area, kCaptionFormat);
        return;
    }
    const bool active = IsActiveLook();
    SetTextColor(dc, colors_[active ? kActiveText : kRestText]);
    SetBkColor(dc, colors_[active ? kActiveBackground : kRestBackground]);
    DrawTextA(dc, caption, -1, &area, kCaptionFormat);
}

void SkinnedButton::BackgroundCopy::Take(HDC source, int x, int y, int width, int height) {
    Reset();
    surface_.reset(CreateCompatibleDC(source));
    bitmap_.reset(CreateCompatibleBitmap(source, width, height));
    if (!surface_ || !bitmap_) {
        Reset();
        return;
    }
    displaced_ = SelectObject(surface_.get(), bitmap_.get());
    BitBlt(surface_.get(), 0, 0, width, height, source, x, y, SRCCOPY);
}

void SkinnedButton::BackgroundCopy::DrawOn(HDC target, int width, int height) const {
    if (surface_) BitBlt(target, 0, 0, width, height, surface_.get(), 0, 0, SRCCOPY);
}

void SkinnedButton::BackgroundCopy::Reset() {
    // The bitmap must leave the surface before either can be deleted.
    if (surface_ && displaced_) SelectObject(surface_.get(), displaced_);
    displaced_ = nullptr;
    bitmap_.reset();
    surface_.reset();
}
