#pragma once
// The list control's operations the program list needs, one call each.

#include <windows.h>

#include <string>

// Index of the default icon, which both image lists hold first.
constexpr int kDefaultIconIndex = 0;

int ItemCount(HWND list);
// The index of the first selected item, or -1.
int SelectedItem(HWND list);
// Appends an item with the text and image; its index, or -1 when the list
// did not take it.
int AppendListItem(HWND list, const std::string& text, int imageIndex);
void SetItemImage(HWND list, int item, int imageIndex);
// Selects and focuses the item and scrolls it fully into view.
void SelectItem(HWND list, int item);
// The item's text in full, however long.
std::string ItemText(HWND list, int item);

// Holds a list's repainting for a batch of changes, then repaints it at once.
class RedrawHold {
public:
    explicit RedrawHold(HWND list);
    ~RedrawHold();
    RedrawHold(const RedrawHold&) = delete;
    RedrawHold& operator=(const RedrawHold&) = delete;

private:
    HWND list_;
};
