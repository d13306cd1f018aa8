#pragma once
// Where the main window stands and how large it is, kept from one run to the
// next: restored inside a monitor that is there now.

#include <windows.h>

#include <optional>

#include "settings/view_settings.h"

// The window's normal place and size (where it comes back to from maximised)
// in screen coordinates, and whether it is maximised.
SavedWindow CurrentPlacement(HWND window);
// Puts the window at the saved place and size, moved (and made smaller where
// needed) into the work area of the monitor nearest to it, never smaller than
// `minimum`. Returns the show command that keeps it maximised when it was.
int RestorePlacement(HWND window, const SavedWindow& saved, SIZE minimum, int showCommand);
