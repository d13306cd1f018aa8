#include "app/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include "actions/entry_menu.h"
#include "actions/launch_uninstaller.h"
#include "actions/remove_from_list.h"
#include "actions/view_mode.h"
#include "framework/center_window.h"
#include "framework/ui_task.h"
#include "framework/unique_handle.h"
#include "inventory/file_icons.h"
#include "inventory/inventory_scan.h"
#include "inventory/program_list.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/module_paths.h"
#include "settings/path_macros.h"
#include "settings/version_info.h"
#include "settings/view_settings.h"

namespace {

constexpr COLORREF kHintColour = RGB(180, 70, 0);
constexpr int kInitialColumnWidth = 100;
constexpr DWORD kDetailsExtendedStyle = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;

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
    {},
};

const ResizeMapEntry MainDialog::kResizeMap[] = {
    {IDC_BANNER, kSizeX},
    {IDC_PROGRAM_LIST, kSizeX | kSizeY},
    {IDC_HINT_LABEL, kMoveY},
    {IDC_UNINSTALL, kMoveX | kMoveY},
    {IDC_REMOVE_FROM_LIST, kMoveX | kMoveY},
    {IDC_DETAILS_FRAME, kSizeX | kMoveY},
    {IDC_DETAILS_CAPTION, kSizeX | kMoveY},
    {IDC_DETAILS_ICON, kMoveY},
    {IDC_DETAILS_LIST, kSizeX | kMoveY},
    kResizeMapEnd,
};

MainDialog::MainDialog() = default;
MainDialog::~MainDialog() = default;

int MainDialog::Run(int showCommand) {
    MessageLoop loop;
    MainDialog dialog;
    if (!dialog.CreateModeless(IDD_MAIN_DIALOG, nullptr, &loop)) return 0;
    ShowWindow(dialog.Handle(), showCommand);
    return loop.Run();
}

bool MainDialog::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    skinEngine_ = StartSkin(window);
    CenterWindow(window);
    SetWindowIcons();
    LanguageTable::Instance().TranslateWindow(window);
    layout_.Record(window, kResizeMap, true);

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

    jobs_ = std::make_unique<UninstallJobs>(window, [this] { OnHandedOverJobEnded(); });
    ScanInventory(inventory_);
    if (ItemCount(ProgramList()) > 0) SelectItem(ProgramList(), 0);
    if (LoadIconViewSetting())
        SetIconView(ProgramList());
    else
        SetListView(ProgramList());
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
    SendMessageA(Handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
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
    inventory_.Attach(Handle(), GetDlgItem(Handle(), IDC_PROGRAM_LIST));
    // The details follow the entry selected after a rescan or a removal, and
    // empty when there is none.
    inventory_.SetChangeListener([this] { ShowEntryDetails(); });
}

void MainDialog::SetUpDetailsList() {
    detailsList_ = GetDlgItem(Handle(), IDC_DETAILS_LIST);
    InsertColumn(detailsList_, 0, GetText("_PropListCol_Name"));
    InsertColumn(detailsList_, 1, GetText("_PropListCol_Value"));
    SendMessageA(detailsList_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kDetailsExtendedStyle);
}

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
    const UninstallEntry* selected = inventory_.SelectedEntry();
    if (!selected) {
        ClearDetails();
        return;
    }
    // A copy: filling the list must not depend on the entry staying in place.
    const UninstallEntry entry = *selected;

    // The same icon as the program list's, found the same way.
    FileIcons icons = LoadFileIcons(entry.icon);
    SetDetailsIcon(icons ? icons.large.release()
                         : LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDI_DEFAULT_ENTRY)));

    SetDlgItemTextA(Handle(), IDC_DETAILS_CAPTION, ValueOf(entry, "DisplayName").c_str());

    const auto& values = entry.values;
    SendMessageA(detailsList_, LVM_DELETEALLITEMS, 0, 0);
    for (const auto& [valueName, valueText] : values) {
        std::string text = valueName;
        LVITEMA row = {};
        row.mask = LVIF_TEXT;
        row.iItem = static_cast<int>(SendMessageA(detailsList_, LVM_GETITEMCOUNT, 0, 0));
        row.pszText = text.data();
        const int inserted = static_cast<int>(
            SendMessageA(detailsList_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row)));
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
    EnableWindow(GetDlgItem(Handle(), IDC_UNINSTALL), inventory_.SelectedIndex() >= 0);
}

void MainDialog::RunEntryAction(const std::function<void()>& action) {
    ++actionsRunning_;
    action();
    --actionsRunning_;
    if (actionsRunning_ > 0 || !Handle()) return;
    if (closeRequested_) {
        Close();
    } else if (rescanRequested_) {
        rescanRequested_ = false;
        RunEntryAction([this] { ScanInventory(inventory_); });
    }
}

// A close asked for while an action runs (the window takes no input then,
// but other programs may still ask) is carried out when it has ended.
void MainDialog::Close() {
    if (actionsRunning_ > 0) {
        closeRequested_ = true;
        return;
    }
    DestroyWindow(Handle());
    PostQuitMessage(2);
}

bool MainDialog::OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    switch (LOWORD(wParam)) {
        case IDCANCEL: Close(); break;
        case IDC_UNINSTALL:
            RunEntryAction([this] { LaunchUninstaller(inventory_, *jobs_); });
            break;
        case IDC_REMOVE_FROM_LIST: RunEntryAction([this] { RemoveFromList(inventory_); }); break;
        default: return false;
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
        case NM_RCLICK: RunEntryAction([this] { ShowEntryMenu(inventory_, *jobs_); }); break;
        default: return false;
    }
    result = 0;
    return true;
}

// The list still exists here, so its view can be recorded.
bool MainDialog::OnDestroy(WPARAM, LPARAM, LRESULT&) {
    SaveIconViewSetting(IsIconView(ProgramList()));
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

// An uninstaller that handed over to a copy of itself has now really ended:
// the list catches up without the user asking.
void MainDialog::OnHandedOverJobEnded() {
    if (actionsRunning_ > 0)
        rescanRequested_ = true;
    else
        RunEntryAction([this] { ScanInventory(inventory_); });
}
