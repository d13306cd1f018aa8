#pragma once
// The screen scale a window is drawn at, as dots per inch (96 is 100 %), and
// the system's sizes at a scale. The program declares itself aware of the
// scale (per monitor where the system offers it), so the system stretches
// none of its drawing: everything drawn in pixels is sized here.

#include <windows.h>

constexpr int kDefaultDpi = 96;
// Sent to a top-level window when it moves to a monitor of another scale
// (WPARAM: the new scale in both words; LPARAM: the suggested window RECT).
// Not in the headers of the Windows versions the program builds for.
constexpr UINT kDpiChangedMessage = 0x02E0;

// `pixels` at 100 % made `dpi`'s size, rounded to the nearest pixel.
int ScaleForDpi(int pixels, int dpi);

// The scale of the window: its monitor's where the system scales per monitor,
// else the system's.
int WindowDpi(HWND window);

// A system size (GetSystemMetrics' index) at the scale: an icon's size, for
// instance, at another monitor's scale than the system's.
int SystemMetricForDpi(int metric, int dpi);

// Stops the system's own rescaling of a dialog's font and controls when it
// changes monitors, where the system offers it (Windows 10 1703 and later):
// the program rescales its dialogs itself, everywhere alike.
void HandleDpiChangesOfDialogItself(HWND dialog);
