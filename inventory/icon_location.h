#pragma once
// Where a registration's icon lives: its "DisplayIcon" value read as a file
// and an icon within it, or the product's own icon as Windows Installer
// records it.

#include <string>

struct IconLocation {
    std::string path;
    int index = 0;  // index < 0: a resource id
    // A Windows Installer product whose icon, when the installer service
    // names an icon file for it, comes before `path` and `index`. Asking the
    // service is left to whoever loads the icon, off the scan. (Initialised
    // so that `{path, index}` may leave it out without a warning.)
    std::string productCode = {};
};

// "DisplayIcon" as registrations write it: the path, optionally in double
// quotes, optionally followed by ",index" (spaces allowed around both); a
// comma that is not followed by an integer belongs to the path
// ("C:\a,b\App.exe" is a path).
// - Every double quote is dropped: a file name cannot hold one, so a quote
//   never closed, and quotes around the index as well ("C:\App.exe,1"), read
//   as the plain form.
// - The index is an optional sign and decimal digits, blanks (spaces, tabs)
//   around it; one beyond the range of int is clamped to INT_MIN or INT_MAX
//   (neither names an icon).
// - The path is trimmed of blanks; environment references and macros stay as
//   written. An empty path has index 0.
IconLocation ParseDisplayIcon(const std::string& text);
