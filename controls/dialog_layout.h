#pragma once
// Keeps a dialog's controls anchored to its edges when its client area changes
// size, following a resize map recorded once at initialisation.

#include <windows.h>

#include <vector>

#include "controls/layout_math.h"

class DialogLayout {
public:
    // Records where each control of `map` (ended by kResizeMapEnd) sits now,
    // the client size, and with `trackMinimumSize` the window size as the
    // smallest the user may drag it to. Recording again replaces everything.
    // Controls missing at this time are left out.
    void Record(HWND dialog, const ResizeMapEntry* map, bool trackMinimumSize);
    // Moves and stretches the recorded controls for a client area of this
    // size, then repaints the dialog once. Controls gone since are skipped.
    void Apply(int clientWidth, int clientHeight) const;
    // Sets the minimum tracking size when one was recorded.
    void LimitTracking(MINMAXINFO& info) const;
    // The screen's scale changed from `from` to `to` dots per inch: what was
    // recorded becomes what it is at the new scale.
    void Rescale(int from, int to);
    // The control sized itself (a picture to its picture's size): the size
    // it has now is the one it keeps, where it was recorded.
    void TakeSize(int controlId);

private:
    struct Control {
        int id;
        std::uint32_t flags;
        LayoutRect rect;
    };

    HWND dialog_ = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool hasMinimumSize_ = false;
    POINT minimumSize_ = {};
    std::vector<Control> controls_;
};

// Moves and sizes every window below `dialog` (children of children too,
// each within its parent) from one screen scale to the other, and gives each
// control the font, which stays the caller's to delete once no control uses
// it. Nothing is repainted: the caller repaints once.
void ScaleDialogControls(HWND dialog, int from, int to, HFONT font);
