#pragma once
// A push button of a dialog that paints itself over a skin: an icon and the
// caption over a copy of the parent's own pixels (or a solid colour), no frame
// at rest, a raised frame while the pointer is over it and a sunken one while
// it is pressed. Clicks reach the parent as ordinary button clicks.
//
// The parent must send WM_DRAWITEM and WM_CTLCOLORBTN back to the button with
// kReflectedMessageBase added (ReflectNotification does).

#include <windows.h>

#include "framework/message_map.h"
#include "framework/subclassed_window.h"
#include "framework/unique_handle.h"

class SkinnedButton : public MessageRouter<SkinnedButton, SubclassedWindow> {
public:
    // Colour slots for SetColor.
    enum ColorSlot : int {
        kActiveBackground = 0,  // hovered or pressed
        kActiveText = 1,
        kRestBackground = 2,
        kRestText = 3,
    };
    // What SetColor and the icon setters report, numbered as the button has
    // always reported them.
    enum class ColorResult : int { kSet = 0, kBadIndex = 3 };
    enum class IconResult : int { kSet = 0, kUnmeasurable = 1 };

    SkinnedButton();
    ~SkinnedButton() override;

    // Makes the button owner-drawn and takes it over; false when its procedure
    // could not be replaced, and the system then keeps painting it.
    bool Attach(HWND window);
    // Shows the parent's pixels under the button as its background. The copy
    // is taken afresh at the next paint.
    void SetTransparent(bool repaint);
    // kBadIndex (nothing changed) when `index` is not a ColorSlot.
    ColorResult SetColor(int index, COLORREF colour, bool repaint);
    // Loads the icons from `module` at their natural size; a null name gives
    // no icon. The result is that of SetIconHandles.
    IconResult SetIcons(const char* hoverIcon, const char* restIcon, HINSTANCE module);
    // Takes ownership of both icons. `hover` is shown while hovered or pressed,
    // and always when there is no `rest`; without `hover` no icon is shown.
    // kUnmeasurable when an icon cannot be measured: the button then holds none.
    IconResult SetIconHandles(HICON hover, HICON rest);
    // The gap left of the icon and between the icon and the caption's space,
    // in pixels (kDefaultImageGap at 100 % screen scale). Not repainted.
    static constexpr int kDefaultImageGap = 3;
    void SetImageGap(int pixels) { imageGap_ = pixels; }

private:
    struct IconSlot {
        UniqueIcon icon;
        int width = 0;
        int height = 0;
    };

    // The parent's pixels under the button, kept from the first paint.
    class BackgroundCopy {
    public:
        BackgroundCopy() = default;
        ~BackgroundCopy() { Reset(); }
        BackgroundCopy(const BackgroundCopy&) = delete;
        BackgroundCopy& operator=(const BackgroundCopy&) = delete;

        bool Empty() const { return !surface_; }
        // Copies `width` x `height` pixels of `source` at (x, y).
        void Take(HDC source, int x, int y, int width, int height);
        void DrawOn(HDC target, int width, int height) const;
        void Reset();

    private:
        UniqueMemoryDc surface_;
        UniqueGdiObject bitmap_;
        HGDIOBJ displaced_ = nullptr;
    };

    bool OnMouseMove(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnLeftButtonDown(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnKillFocus(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnActivate(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnEnable(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnCancelMode(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnCaptureChanged(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnSysColorChange(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnDrawItem(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnControlColor(WPARAM wParam, LPARAM lParam, LRESULT& result);

    void TrackHover(WPARAM keys, LPARAM position);
    void EndHover();
    void Invalidate() const;
    void Paint(const DRAWITEMSTRUCT& item);
    bool IsActiveLook() const { return hover_ || pressed_; }
    // The background when the button is not transparent.
    void DrawBackground(HDC dc, const RECT& item) const;
    // The frame while the button is pressed.
    void DrawBorder(HDC dc, const RECT& item) const;
    void DrawParentCopy(HDC dc);
    void DrawImage(HDC dc, const RECT& item, bool hasCaption, RECT& caption) const;
    void DrawCaption(HDC dc, const char* caption, RECT area) const;
    void ReleaseIcons();

    friend class MessageRouter<SkinnedButton, SubclassedWindow>;
    static const MessageHandler<SkinnedButton> kMessages[];

    bool hover_ = false;
    bool pressed_ = false;
    bool disabled_ = false;
    bool transparent_ = false;
    int imageGap_ = kDefaultImageGap;
    COLORREF colors_[kRestText + 1];
    IconSlot hoverIcon_;  // also shown at rest when there is no rest icon
    IconSlot restIcon_;
    BackgroundCopy background_;
};
