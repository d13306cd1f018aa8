#include "app/details_panel.h"

#include <commctrl.h>

#include <optional>
#include <string>

#include "framework/dialog.h"
#include "framework/dpi.h"
#include "inventory/program_search.h"
#include "inventory/registration_reader.h"
#include "inventory/uninstall_command.h"
#include "registry/key_reading.h"
#include "registry/system_key_store.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"

namespace {

constexpr int kInitialColumnWidth = 100;
constexpr DWORD kExtendedStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;

// A shown list view draws at each row added: off while its rows change, and
// the list drawn once when they are all in.
class RedrawnOnce {
public:
    explicit RedrawnOnce(HWND list) : list_(list) { SendMessageA(list_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawnOnce() {
        SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_, nullptr, TRUE);
    }
    RedrawnOnce(const RedrawnOnce&) = delete;
    RedrawnOnce& operator=(const RedrawnOnce&) = delete;

private:
    HWND list_;
};

void InsertColumn(HWND list, int index, const std::string& heading, int width) {
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    std::string text = heading;
    column.pszText = text.data();
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

void SetItemText(HWND list, int item, int column, const std::string& text) {
    std::string copy = text;
    LVITEMA cell = {};
    cell.iSubItem = column;
    cell.pszText = copy.data();
    SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
}

void AddRow(HWND list, const std::string& name, const std::string& value) {
    std::string text = name;
    LVITEMA row = {};
    row.mask = LVIF_TEXT;
    row.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    row.pszText = text.data();
    const int inserted =
        static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
    SetItemText(list, inserted, 1, value);
}

}  // namespace

void DetailsPanel::Attach(HWND dialog, int dpi) {
    dialog_ = dialog;
    dpi_ = dpi;
    list_ = GetDlgItem(dialog, IDC_DETAILS_LIST);
    icon_ = GetDlgItem(dialog, IDC_DETAILS_ICON);
    const int width = ScaleForDpi(kInitialColumnWidth, dpi);
    InsertColumn(list_, 0, GetText("_PropListCol_Name"), width);
    InsertColumn(list_, 1, GetText("_PropListCol_Value"), width);
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kExtendedStyle);
}

void DetailsPanel::SetDpi(int dpi) {
    const HICON previousDefault = DefaultIcon();
    dpi_ = dpi;
    // A shared icon: replaced, never destroyed. An entry's own icon is
    // replaced when the list has it at the new size.
    const auto shown = reinterpret_cast<HICON>(SendMessageA(icon_, STM_GETICON, 0, 0));
    if (shown == previousDefault)
        SendMessageA(icon_, STM_SETICON, reinterpret_cast<WPARAM>(DefaultIcon()), 0);
}

HICON DetailsPanel::DefaultIcon() const {
    const int size = SystemMetricForDpi(SM_CXICON, dpi_);
    return static_cast<HICON>(LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

void DetailsPanel::SetIcon(HICON icon) {
    const auto previous = reinterpret_cast<HICON>(
        SendMessageA(icon_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
    // Icons from the program's own resources are shared and never released.
    if (previous && previous != DefaultIcon()) DestroyIcon(previous);
}

void DetailsPanel::ShowIcon(HICON icon) { SetIcon(icon ? icon : DefaultIcon()); }

void DetailsPanel::Clear() {
    SetIcon(nullptr);
    SetDlgItemTextA(dialog_, IDC_DETAILS_CAPTION, "");
    SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
}

void DetailsPanel::Show(const UninstallEntry& entry, HICON icon) {
    ShowIcon(icon);
    SetDlgItemTextA(dialog_, IDC_DETAILS_CAPTION, ValueOf(entry, "DisplayName").c_str());

    // A text too long to be kept with the list is read again to be shown
    // whole (as the registry holds it now).
    std::optional<UninstallEntry> whole;
    if (entry.values.AnyCut())
        whole = ReadRegistration(SystemKeyStore(), entry.source, entry.keyName, kLargestReadValue);
    const RedrawnOnce redrawn(list_);
    SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
    const UninstallEntry& shown = whole ? *whole : entry;
    for (const RegistrationValues::Value value : shown.values)
        AddRow(list_, std::string(value.name), std::string(value.text));
    // The values stay as stored; when Uninstall runs another command (a
    // product of Windows Installer, an expanded command), a last row says which.
    const std::string runs = UninstallCommandLine(shown, SystemProgramSearch());
    if (runs != ValueOf(shown, "UninstallString"))
        AddRow(list_, GetText("_PropUninstallRuns"), runs);

    const HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    if (SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0) > 0) {
        for (int column = 0; column < columns; ++column)
            SendMessageA(list_, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
    }
}
