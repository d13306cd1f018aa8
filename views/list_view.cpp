/*
 * Wraps list-view messages, all sent through SendMessageA. ItemText is the one loop: it grows its
 * buffer until the whole text fits. RedrawHold turns redrawing off for its lifetime and, when
 * destroyed, turns it back on and asks for a repaint.
 */
#include "views/list_view.h"

#include <commctrl.h>

#include <vector>

#include "text/wide_text.h"

namespace {
constexpr int kItemTextStartSize = 256;
}

int ItemCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

int SelectedItem(HWND list) {
    // A start index of -1 makes the search begin at the first item.
    return static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectItem(HWND list, int item) {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    SendMessageA(list, LVM_ENSUREVISIBLE, item, FALSE);
}

void SetVirtualItemCount(HWND list, int count, DWORD flags) {
    if (ItemCount(list) != count) SendMessageA(list, LVM_SETITEMCOUNT, count, flags);
}

std::string ItemText(HWND list, int index) {
    std::vector<char> buffer;
    int length = 0;
    // A returned length of size - 1 may mean the text was cut, so the buffer doubles until the
    // length is shorter. A 300-character text returns 255 at size 256, then 300 at size 512, and
    // the loop stops.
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

void CopyItemText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return;
    // size - 1 leaves room for the terminator: with size 4, "hello" becomes "hel".
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, length);
    buffer[length] = '\0';
}

void CopyItemText(const std::string& text, wchar_t* buffer, int size) {
    if (!buffer || size <= 0) return;
    const std::wstring wide = WideFromAnsi(text);
    // The cut is counted in UTF-16 units after the conversion, not in the bytes of the ANSI text.
    const std::size_t length = std::min(wide.size(), static_cast<std::size_t>(size - 1));
    wide.copy(buffer, length);
    buffer[length] = L'\0';
}

RedrawHold::RedrawHold(HWND list) : list_(list) { SendMessageA(list_, WM_SETREDRAW, FALSE, 0); }

RedrawHold::~RedrawHold() {
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // Painted as soon as the thread has nothing else to do, which between the
    // batches of a scan is at once: the list is seen to fill, and a paint
    // never holds up the work.
    RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
