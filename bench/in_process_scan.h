#pragma once
// The program's main window run inside the benchmark's own process, to time
// its first scan (window still hidden), the icons of the items in view once
// it is shown, a Refresh with the window shown, and sorting and searching.

#include <string>

// Makes the main window, waits for its first scan, shows it, runs one
// Refresh and waits for that; `expected` is the number of listed entries.
// Writes one line per step to standard output as soon as it is known:
//   first <seconds> <items> <large images> <small images>
//   icons <seconds from showing the window until the items in view show their icons>
//   refresh <seconds> <items> <large images> <small images>
//   arrange <median ms of a sort> <median ms of a search keystroke>
// Returns 0, or 1 when the window could not be made.
int MeasureInProcessScans(int expected, const std::string& languageFile);
