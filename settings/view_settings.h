#pragma once
// The program list's view at the last close, kept in the settings file named
// after the executable (".xml"), which the program never creates.

// True when the file says icon view; false for list view and whenever the
// file, its element or its attribute is missing.
bool LoadIconViewSetting();
// Records the view, but only into an existing file that loads.
void SaveIconViewSetting(bool iconView);
