#include "actions/copy_program.h"

#include <cstring>

#include "text/wide_text.h"
#include "views/program_export.h"
#include "views/table_text.h"

namespace {

// The clipboard's own memory with the bytes and a terminator; the system
// owns it once it is on the clipboard.
bool PutOnClipboard(UINT format, const void* data, std::size_t size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory) return false;
    void* locked = GlobalLock(memory);
    if (!locked) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(locked, data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

}  // namespace

void CopySelectedProgram(ProgramList& list) {
    const UninstallEntry* entry = list.SelectedEntry();
    if (!entry) return;
    const std::string text = TabSeparatedLine(ExportHeadings()) +
                             TabSeparatedLine(ExportFields(*entry, ExportStyle::kAsShown));
    const std::wstring wide = WideFromAnsi(text);
    const OpenedClipboard clipboard(list.MainWindow());
    if (!clipboard || !EmptyClipboard()) return;
    // Unicode first: programs that paste it get every character; the code
    // page's text is for those that take nothing else.
    PutOnClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    PutOnClipboard(CF_TEXT, text.c_str(), text.size() + 1);
}
