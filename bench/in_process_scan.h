#pragma once
// The program's main window run inside the benchmark's own process, to time
// its first scan (window still hidden) and a Refresh with the window shown.

#include <string>

// Makes the main window, waits for its first scan, shows it, runs one
// Refresh and waits for that; `expected` is the number of listed entries.
// Writes one line per scan to standard output as soon as it is known:
//   first <seconds> <items> <large images> <small images>
//   refresh <seconds> <items> <large images> <small images>
// Returns 0, or 1 when the window could not be made.
int MeasureInProcessScans(int expected, const std::string& languageFile);
