#include "views/program_list.h"

#include <commctrl.h>

#include <vector>

namespace {
constexpr int kItemTextStartSize = 256;
}

int ItemCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

int SelectedItem(HWND list) {
    return static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int AppendListItem(HWND list, const std::string& text, int imageIndex) {
    std::string copy = text;
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = ItemCount(list);
    item.pszText = copy.data();
    item.iImage = imageIndex;
    const int inserted =
        static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    return inserted == item.iItem ? inserted : -1;
}

void SetItemImage(HWND list, int item, int imageIndex) {
    LVITEMA change = {};
    change.mask = LVIF_IMAGE;
    change.iItem = item;
    change.iImage = imageIndex;
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

void SelectItem(HWND list, int item) {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageA(list, LVM_ENSUREVISIBLE, item, FALSE);
}

std::string ItemText(HWND list, int index) {
    std::vector<char> buffer;
    int length = 0;
    for (int size = kItemTextStartSize;; size *= 2) {
        buffer.assign(size, '\0');
        LVITEMA item = {};
        item.pszText = buffer.data();
        item.cchTextMax = size;
        length = static_cast<int>(
            SendMessageA(list, LVM_GETITEMTEXTA, index, reinterpret_cast<LPARAM>(&item)));
        if (length < size - 1) break;
    }
    return std::string(buffer.data(), length);
}

RedrawHold::RedrawHold(HWND list) : list_(list) { SendMessageA(list_, WM_SETREDRAW, FALSE, 0); }

RedrawHold::~RedrawHold() {
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // Painted as soon as the thread has nothing else to do, which between the
    // batches of a scan is at once: the list is seen to fill, and a paint
    // never holds up the work.
    RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
