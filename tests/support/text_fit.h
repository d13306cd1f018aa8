#pragma once
// Whether a text fits the control that shows it: measured in the control's
// font as the control lays it out (one line or wrapped), inside what the
// control's frame leaves. Used in-process on the dialog templates and from
// another process on the running program's windows.

#include <windows.h>

#include <string>

// What a control offers its text.
struct TextPlace {
    std::string className;  // "Button", "Static", "Edit", as GetClassName names it
    LONG style = 0;
    SIZE client = {};  // the control's client area in pixels
    int dpi = 96;      // the scale the control is drawn at
    // Pixels an owner-drawn button takes left of its text (its image and gaps).
    int leadingImage = 0;
};

// How far the text reaches beyond what the control offers, in pixels; both 0
// when it fits.
struct TextOverflow {
    int width = 0;
    int height = 0;
    bool Fits() const { return width <= 0 && height <= 0; }
};

// Measures `text` as the control would draw it in `font`.
TextOverflow MeasureOverflow(const TextPlace& place, const std::string& text, HFONT font);

// A control's place as the system reports it (works across processes).
TextPlace PlaceOf(HWND control, int dpi);

// The font a dialog of the program's templates uses at this scale: Tahoma 8
// point, and the captions' heavy variant of it.
HFONT CreateDialogFont(int dpi, LONG weight = FW_NORMAL);

// For failure messages: "120x13 in 100x16 (Static, style 0x50000200)".
std::string Describe(const TextPlace& place, const std::string& text, HFONT font);
