#include "app/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include "actions/entry_actions.h"
#include "framework/center_window.h"
#include "framework/unique_handle.h"
#include "inventory/program_list.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/path_macros.h"
#include "settings/version_info.h"

namespace {

constexpr COLORREF kHintColour = RGB(180, 70, 0);
constexpr int kInitialColumnWidth = 100;
constexpr DWORD kDetailsExtendedStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
constexpr UINT kImageListFlags = ILC_COLOR32 | ILC_MASK;

UniqueIcon LoadIconSized(int id, int width, int height) {
    return UniqueIcon(static_cast<HICON>(
        LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, 0)));
}

HIMAGELIST CreateIconList(int size) {
    HIMAGELIST list = ImageList_Create(size, size, kImageListFlags, 0, 0);
    // Index 0 of both lists: the default icon of entries without one.
    UniqueIcon icon = LoadIconSized(IDI_DEFAULT_ENTRY, size, size);
    ImageList_ReplaceIcon(list, -1, icon.get());
    return list;
}

void InsertColumn(HWND list, int index, const std::string& heading) {
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = kInitialColumnWidth;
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

}  // namespace

const MessageHandler<MainDialog> MainDialog::kMessages[] = {
    {WM_INITDIALOG, &MainDialog::OnInitDialog},
    {WM_COMMAND, &MainDialog::OnCommand},
    {WM_NOTIFY, &MainDialog::OnNotify},
    {WM_DESTROY, &MainDialog::OnDestroy},
    {WM_SIZE, &MainDialog::OnSize},
    {WM_GETMINMAXINFO, &MainDialog::OnGetMinMaxInfo},
};

int MainDialog::Run(int showCommand) {
    MessageLoop loop;
    MainDialog dialog;
    if (!dialog.CreateModeless(IDD_MAIN_DIALOG, nullptr)) return 0;
    ShowWindow(dialog.Handle(), showCommand);
    return loop.Run();
}

bool MainDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

void MainDialog::OnFinalMessage() {
    if (MessageLoop* loop = MessageLoop::ForThread()) {
        loop->RemoveFilter(this);
        loop->RemoveIdleHandler(this);
    }
}

bool MainDialog::PreTranslateMessage(MSG& message) {
    return Handle() && IsDialogMessageA(Handle(), &message);
}

bool MainDialog::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    skinEngine_ = StartSkin(window);
    CenterWindow(window);
    SetWindowIcons();
    if (MessageLoop* loop = MessageLoop::ForThread()) {
        loop->AddFilter(this);
        loop->AddIdleHandler(this);
    }
    LanguageTable::Instance().TranslateWindow(window);
    layout_.Record(window, kMainDialogResizeMap, true);

    const std::string module = ModuleFilePath();
    const std::string version = GetProductVersion(module);
    SetWindowTextA(window, (GetProductName(module) + " " + version).c_str());

    SetUpBanner();
    hintLabel_.Attach(GetDlgItem(window, IDC_HINT_LABEL));
    hintLabel_.textColor = kHintColour;
    captionLabel_.Attach(GetDlgItem(window, IDC_DETAILS_CAPTION));
    SetUpProgramList();
    SetUpDetailsList();
    detailsIcon_ = GetDlgItem(window, IDC_DETAILS_ICON);
    ShowEntryDetails();

    RunInventoryScan(ScanLists());
    if (SendMessageA(programList_, LVM_GETITEMCOUNT, 0, 0) > 0) {
        LVITEMA state = {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(programList_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SendMessageA(programList_, LVM_ENSUREVISIBLE, 0, FALSE);
    }
    LoadViewMode(programList_);
    result = TRUE;  // the dialog manager focuses the first tab stop
    return true;
}

void MainDialog::SetWindowIcons() {
    // The window keeps using these icons until it is destroyed; shared
    // resource icons need no release.
    auto load = [](int xMetric, int yMetric) {
        return LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APPLICATION_ICON), IMAGE_ICON,
                          GetSystemMetrics(xMetric), GetSystemMetrics(yMetric), LR_SHARED);
    };
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(load(SM_CXSMICON, SM_CYSMICON)));
}

void MainDialog::SetUpBanner() {
    HWND bannerWindow = GetDlgItem(Handle(), IDC_BANNER);
    banner_.Attach(bannerWindow);
    if (HWND page = helpBar_.Create(bannerWindow)) {
        banner_.AddPage(page);
        banner_.SetActivePage(0);
    }
}

void MainDialog::SetUpProgramList() {
    programList_ = GetDlgItem(Handle(), IDC_PROGRAM_LIST);
    ListView_SetImageList(programList_, CreateIconList(32), LVSIL_NORMAL);
    ListView_SetImageList(programList_, CreateIconList(16), LVSIL_SMALL);
}

void MainDialog::SetUpDetailsList() {
    detailsList_ = GetDlgItem(Handle(), IDC_DETAILS_LIST);
    InsertColumn(detailsList_, 0, GetText("_PropListCol_Name"));
    InsertColumn(detailsList_, 1, GetText("_PropListCol_Value"));
    SendMessageA(detailsList_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kDetailsExtendedStyle);
}

InventoryLists MainDialog::ScanLists() {
    return {Handle(), programList_, &scannedEntries_, &listedEntries_};
}

int MainDialog::SelectedIndex() const { return SelectedItem(programList_); }

void MainDialog::SetDetailsIcon(HICON icon) {
    const auto previous = reinterpret_cast<HICON>(
        SendMessageA(detailsIcon_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
    // Icons from the program's own resources are shared and never released.
    if (previous && previous != LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY)))
        DestroyIcon(previous);
}

void MainDialog::ClearDetails() {
    SetDetailsIcon(nullptr);
    SetDlgItemTextA(Handle(), IDC_DETAILS_CAPTION, "");
    SendMessageA(detailsList_, LVM_DELETEALLITEMS, 0, 0);
}

void MainDialog::ShowEntryDetails() {
    const int index = SelectedIndex();
    if (index < 0 || index >= static_cast<int>(listedEntries_.size())) {
        ClearDetails();
        return;
    }
    const UninstallEntry& entry = listedEntries_[index];

    SHFILEINFOA info = {};
    HICON icon = SHGetFileInfoA(entry.iconPath.c_str(), 0, &info, sizeof info, SHGFI_ICON)
                     ? info.hIcon
                     : LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY));
    SetDetailsIcon(icon);

    const auto name = entry.values.find("DisplayName");
    SetDlgItemTextA(Handle(), IDC_DETAILS_CAPTION,
                    name == entry.values.end() ? "" : name->second.c_str());

    // A copy: filling the list must not depend on the entry staying in place.
    const auto values = entry.values;
    SendMessageA(detailsList_, LVM_DELETEALLITEMS, 0, 0);
    for (const auto& [valueName, valueText] : values) {
        std::string text = valueName;
        LVITEMA row = {};
        row.mask = LVIF_TEXT;
        row.iItem = static_cast<int>(SendMessageA(detailsList_, LVM_GETITEMCOUNT, 0, 0));
        row.pszText = text.data();
        const int inserted =
            static_cast<int>(SendMessageA(detailsList_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
        SetItemText(detailsList_, inserted, 1, valueText);
    }

    const HWND header = reinterpret_cast<HWND>(SendMessageA(detailsList_, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    if (SendMessageA(detailsList_, LVM_GETITEMCOUNT, 0, 0) > 0) {
        for (int column = 0; column < columns; ++column)
            SendMessageA(detailsList_, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
    }
}

void MainDialog::UpdateUninstallButton() {
    EnableWindow(GetDlgItem(Handle(), IDC_UNINSTALL), SelectedIndex() >= 0);
}

bool MainDialog::OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    switch (LOWORD(wParam)) {
        case IDCANCEL:
            DestroyWindow(Handle());
            PostQuitMessage(2);
            break;
        case IDC_UNINSTALL:
            LaunchUninstaller(ScanLists());
            break;
        case IDC_REMOVE_FROM_LIST:
            RemoveFromList(ScanLists());
            break;
        default:
            return false;
    }
    result = 0;
    return true;
}

bool MainDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT& result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.idFrom != IDC_PROGRAM_LIST) return false;
    switch (header.code) {
        case LVN_ITEMCHANGED:
            if (reinterpret_cast<const NMLISTVIEW*>(lParam)->uNewState & LVIS_SELECTED) {
                ShowEntryDetails();
                UpdateUninstallButton();
            }
            break;
        case NM_RCLICK:
            ShowEntryMenu(ScanLists());
            break;
        default:
            return false;
    }
    result = 0;
    return true;
}

// The list still exists here, so its view can be recorded.
bool MainDialog::OnDestroy(WPARAM, LPARAM, LRESULT&) {
    SaveViewMode(programList_);
    return false;
}

bool MainDialog::OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (wParam != SIZE_MINIMIZED) layout_.Apply(LOWORD(lParam), HIWORD(lParam));
    result = 0;
    return true;
}

bool MainDialog::OnGetMinMaxInfo(WPARAM, LPARAM lParam, LRESULT& result) {
    layout_.LimitTracking(*reinterpret_cast<MINMAXINFO*>(lParam));
    result = 0;
    return true;
}
