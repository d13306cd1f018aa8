#pragma once
// How the program list looked at the last close, kept in the settings file
// named after the executable (".xml"), which the program reads at start and
// writes back at close but never creates. The file's elements below the root
// "Config":
//   LargeIcon custom="1|0"            icons or list (also kept in Details)
//   Details custom="1|0"              the Details view
//   Sort column="n" descending="1|0"  the sorted column; absent: read order
//   Columns widths="w0,w1,..."        the Details view's column widths
//   ShowSystemComponents custom="1|0"
//   Window left top width height maximized
// A file with only some of them (an older one) loads; the rest keep their
// defaults. Elements the file lacks are added when it is written.

#include <optional>
#include <vector>

enum class SavedView { kList, kIcons, kDetails };

struct SavedSort {
    int column = 0;
    bool descending = false;
};

struct SavedWindow {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

struct ViewSettings {
    SavedView view = SavedView::kList;
    std::optional<SavedSort> sort;  // none: the order programs are read in
    std::vector<int> columnWidths;  // empty: the list's own widths
    bool showSystemComponents = true;
    std::optional<SavedWindow> window;  // none: the window's own place and size
};

// The settings of the file; the defaults for whatever it lacks, and all of
// them when it is missing or does not load.
ViewSettings LoadViewSettings();
// Records the settings, but only into an existing file that loads.
void SaveViewSettings(const ViewSettings& settings);
