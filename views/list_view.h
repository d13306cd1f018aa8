#pragma once
// The list control operations the program's lists need, one call each.

#include <windows.h>

#include <string>

int ItemCount(HWND list);
// The index of the first selected item, or -1.
int SelectedItem(HWND list);
// Selects and focuses the item and scrolls it fully into view.
void SelectItem(HWND list, int item);
// A list that asks for its items' texts and images (LVS_OWNERDATA) gets
// their number, unless it has it already: told again, it would only lay out
// its scroll bars again.
void SetVirtualItemCount(HWND list, int count, DWORD flags = 0);
// The item's text in full, however long.
std::string ItemText(HWND list, int item);
// Copies the text into a buffer the list gave, cut to fit and terminated.
void CopyItemText(const std::string& text, char* buffer, int size);
void CopyItemText(const std::string& text, wchar_t* buffer, int size);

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
