#pragma once
// A static text control of a dialog that paints its own text: heavy, in a
// colour of its own, with no background, so that the text stands on whatever
// the dialog painted underneath. Like the static, it takes "&" for a mnemonic
// unless the static has SS_NOPREFIX.

#include <windows.h>

#include <string>

#include "framework/message_map.h"
#include "framework/subclassed_window.h"
#include "framework/unique_handle.h"

class CaptionLabel : public MessageRouter<CaptionLabel, SubclassedWindow> {
public:
    // Takes over the static and copies its current text. The heavy font is
    // made even when the procedure cannot be replaced (false): the static then
    // simply keeps painting itself. A font given to the label later
    // (WM_SETFONT) replaces the parent's as the one it makes heavy.
    bool Attach(HWND window);
    // The text the label paints. The window's own text stays what it was at
    // attach time.
    const std::string& Text() const { return text_; }

    // The text colour while enabled. The label is not repainted when it changes.
    COLORREF textColor = RGB(0, 0, 0);

private:
    bool OnPaint(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnSetText(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnEnable(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnSetFont(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Has the parent repaint its background under the label, then the label.
    void InvalidateWithParent() const;

    friend class MessageRouter<CaptionLabel, SubclassedWindow>;
    static const MessageHandler<CaptionLabel> kMessages[];

    std::string text_;
    UniqueGdiObject font_;
};
