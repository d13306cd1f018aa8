#include "app/main_dialog.h"

#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "actions/copy_program.h"
#include "actions/entry_menu.h"
#include "actions/launch_uninstaller.h"
#include "actions/remove_from_list.h"
#include "app/skin_start.h"
#include "app/window_placement.h"
#include "controls/painting.h"
#include "framework/center_window.h"
#include "framework/dpi.h"
#include "framework/ui_task.h"
#include "framework/unique_handle.h"
#include "framework/version_info.h"
#include "framework/window_text.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "settings/module_paths.h"
#include "settings/view_settings.h"
#include "text/wide_text.h"
#include "views/inventory_scan.h"
#include "views/list_view.h"
#include "views/view_mode.h"

namespace {

constexpr COLORREF kHintColour = RGB(180, 70, 0);
// The process's exit code once the user has closed the window; every early
// exit (another instance running, no XML component, no window) gives 0.
constexpr int kClosedExitCode = 2;

ListViewMode ModeOf(SavedView view) {
    switch (view) {
        case SavedView::kIcons: return ListViewMode::kIcons;
        case SavedView::kDetails: return ListViewMode::kDetails;
        default: return ListViewMode::kList;
    }
}

SavedView SavedOf(ListViewMode mode) {
    switch (mode) {
        case ListViewMode::kIcons: return SavedView::kIcons;
        case ListViewMode::kDetails: return SavedView::kDetails;
        default: return SavedView::kList;
    }
}

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The view settings are read on a thread of their own while the window is
// made: the XML parser they need takes about as long to load as the rest of
// the window's set-up. Without that thread they are read when needed.
std::future<ViewSettings> ReadViewSettingsAhead() {
    try {
        return std::async(std::launch::async, [] {
            const bool com = SUCCEEDED(CoInitialize(nullptr));
            ViewSettings settings;
            try {
                settings = LoadViewSettings();
            } catch (const std::exception&) {
                // No memory: the defaults, as for a file that cannot be read.
            }
            if (com) CoUninitialize();
            return settings;
        });
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

const MessageHandler<MainDialog> MainDialog::kMessages[] = {
    {WM_INITDIALOG, &MainDialog::OnInitDialog},
    {WM_COMMAND, &MainDialog::OnCommand},
    {WM_NOTIFY, &MainDialog::OnNotify},
    {WM_CONTEXTMENU, &MainDialog::OnContextMenu},
    {WM_DESTROY, &MainDialog::OnDestroy},
    {WM_SIZE, &MainDialog::OnSize},
    {WM_GETMINMAXINFO, &MainDialog::OnGetMinMaxInfo},
    {WM_SHOWWINDOW, &MainDialog::OnShowWindow},
    {kDpiChangedMessage, &MainDialog::OnDpiChanged},
    {},
};

const ResizeMapEntry MainDialog::kResizeMap[] = {
    {IDC_BANNER, kSizeX},
    {IDC_SEARCH_BOX, kMoveX},
    {IDC_PROGRAM_LIST, kSizeX | kSizeY},
    {IDC_HINT_LABEL, kMoveY},
    {IDC_UNINSTALL, kMoveX | kMoveY},
    {IDC_REMOVE_FROM_LIST, kMoveX | kMoveY},
    {IDC_DETAILS_FRAME, kSizeX | kMoveY},
    {IDC_DETAILS_CAPTION, kSizeX | kMoveY},
    {IDC_DETAILS_ICON, kMoveY},
    {IDC_DETAILS_LIST, kSizeX | kMoveY},
    {IDC_SELECT_HINT, kSizeX | kMoveY},
    {IDC_FOOTER_NOTE, kSizeX | kMoveY},
    {IDC_DETAILS_PICTURE, kMoveX | kMoveY},
    {IDC_FOOTER_PICTURE, kMoveY},
    kResizeMapEnd,
};

MainDialog::MainDialog() = default;
MainDialog::~MainDialog() = default;

int MainDialog::Run(int showCommand) {
    MessageLoop loop;
    MainDialog dialog;
    dialog.showCommand_ = showCommand;
    dialog.viewSettingsAhead_ = ReadViewSettingsAhead();
    if (!dialog.CreateModeless(IDD_MAIN_DIALOG, nullptr, &loop)) return 0;
    // After the dialog's own keyboard handling, so that it comes first.
    loop.AddFilter(&dialog.shortcuts_);
    ShowWindow(dialog.Handle(), dialog.showCommand_);
    const int exitCode = loop.Run();
    loop.RemoveFilter(&dialog.shortcuts_);
    return exitCode;
}

bool MainDialog::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    HandleDpiChangesOfDialogItself(window);
    dpi_ = WindowDpi(window);
    skinEngine_ = StartSkin(window);
    CenterWindow(window);
    SetWindowIcons();
    LanguageTable::Instance().TranslateWindow(window);
    // The pictures size themselves to the scale's before their places count.
    SetPictures();
    // The template's size is the smallest the window can be made.
    layout_.Record(window, kResizeMap, true);

    const std::string module = ModuleFilePath();
    const std::string version = GetProductVersion(module);
    SetWindowTextA(window, (GetProductName(module) + " " + version).c_str());

    SetUpBanner();
    hintLabel_.Attach(GetDlgItem(window, IDC_HINT_LABEL));
    hintLabel_.textColor = kHintColour;
    captionLabel_.Attach(GetDlgItem(window, IDC_DETAILS_CAPTION));
    SetUpSearchBox();
    const ViewSettings settings = TakeViewSettings();
    SetUpProgramList(settings);
    // The scan's end fills the details, or empties them.
    details_.Attach(window, dpi_);

    jobs_ = std::make_unique<UninstallJobs>(window, [this] { OnHandedOverJobEnded(); });
    // The first scan ends with the first program selected and its details
    // shown, before the window shows: nobody, not even another program
    // looking at it, meets it shown without them.
    ScanInventory(programs_);
    programs_.SetViewMode(ModeOf(settings.view));
    if (settings.window) {
        RECT initial = {};
        GetWindowRect(window, &initial);
        const SIZE minimum = {initial.right - initial.left, initial.bottom - initial.top};
        showCommand_ = RestorePlacement(window, *settings.window, minimum, showCommand_);
    }
    // The list has the focus first, so that the arrow keys and typing a
    // name's start reach it at once.
    SetFocus(ProgramListWindow());
    result = FALSE;
    return true;
}

bool MainDialog::OnShowWindow(WPARAM wParam, LPARAM, LRESULT&) {
    // The window is visible once this message is through: then the icons
    // asked for meanwhile are loaded, and the rest of the entries read.
    if (wParam) PostUiTask(Handle(), [this] { programs_.StartBackgroundWork(); });
    return false;
}

void MainDialog::SetWindowIcons() {
    // The window keeps using these icons until it is destroyed; shared
    // resource icons need no release.
    auto load = [this](int xMetric, int yMetric) {
        return LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(IDI_APPLICATION_ICON), IMAGE_ICON,
                          SystemMetricForDpi(xMetric, dpi_), SystemMetricForDpi(yMetric, dpi_),
                          LR_SHARED);
    };
    SendMessageA(Handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(load(SM_CXICON, SM_CYICON)));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(load(SM_CXSMICON, SM_CYSMICON)));
}

void MainDialog::SetUpBanner() {
    HWND bannerWindow = GetDlgItem(Handle(), IDC_BANNER);
    banner_.Attach(bannerWindow);
    if (HWND page = helpBar_.Create(bannerWindow)) banner_.SetPage(page);
}

void MainDialog::SetPictures() {
    const struct {
        int control;
        int bitmap;
        UniqueGdiObject& shown;
    } pictures[] = {
        {IDC_DETAILS_PICTURE, IDB_PICTURE_DETAILS, detailsPicture_},
        {IDC_FOOTER_PICTURE, IDB_PICTURE_FOOTER, footerPicture_},
    };
    for (const auto& picture : pictures) {
        UniqueGdiObject bitmap = LoadBitmapForDpi(picture.bitmap, dpi_);
        if (!bitmap) continue;
        // The static takes the picture's size; it gives back the one it
        // showed, the program's to delete (unless it is the one kept).
        UniqueGdiObject previous(reinterpret_cast<HGDIOBJ>(
            SendDlgItemMessageA(Handle(), picture.control, STM_SETIMAGE, IMAGE_BITMAP,
                                reinterpret_cast<LPARAM>(bitmap.get()))));
        if (previous.get() == picture.shown.get()) previous.release();
        picture.shown = std::move(bitmap);
        layout_.TakeSize(picture.control);
    }
}

HWND MainDialog::SearchBox() const { return GetDlgItem(Handle(), IDC_SEARCH_BOX); }

void MainDialog::SetUpSearchBox() {
    // The hint shown while the box is empty; the control takes it as wide text.
    const std::wstring cue = WideFromAnsi(GetText("_SearchCue"));
    SendMessageW(SearchBox(), EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue.c_str()));
}

ViewSettings MainDialog::TakeViewSettings() {
    if (!viewSettingsAhead_.valid()) return LoadViewSettings();
    return viewSettingsAhead_.get();
}

void MainDialog::SetUpProgramList(const ViewSettings& settings) {
    programs_.Attach(Handle(), GetDlgItem(Handle(), IDC_PROGRAM_LIST), settings.columnWidths, dpi_);
    programs_.SetShowSystemComponents(settings.showSystemComponents);
    if (settings.sort && settings.sort->column >= 0 && settings.sort->column < kColumnCount)
        programs_.SetOrder(
            SortOrder{static_cast<Column>(settings.sort->column), settings.sort->descending});
    programs_.SetChangeListener([this] { OnProgramsChanged(); });
    programs_.SetIconListener([this] { ShowSelectedIcon(); });
}

void MainDialog::SaveSettings() const {
    ViewSettings settings;
    settings.view = SavedOf(ViewModeOf(ProgramListWindow()));
    if (const auto& order = programs_.Order())
        settings.sort = SavedSort{static_cast<int>(order->column), order->descending};
    settings.columnWidths = programs_.ColumnWidths();
    settings.showSystemComponents = programs_.ShowSystemComponents();
    settings.window = CurrentPlacement(Handle());
    SaveViewSettings(settings);
}

void MainDialog::OnProgramsChanged() {
    const long shown = programs_.ShownCount();
    const std::string totals =
        programs_.Search().empty()
            ? FormatText(GetText("_TotalTextFormat"), shown)
            : FormatText(GetText("_ShowingFormat"),
                         std::vector<FormatArgument>{shown, long{programs_.TotalCount()}});
    SetDlgItemTextA(Handle(), IDC_HINT_LABEL, totals.c_str());
    // The details follow the entry selected now, and empty when there is none.
    ShowEntryDetails();
    UpdateUninstallButton();
}

void MainDialog::ShowEntryDetails() {
    const UninstallEntry* selected = programs_.SelectedEntry();
    if (!selected) {
        details_.Clear();
        return;
    }
    // A copy: filling the list must not depend on the entry staying in place.
    const UninstallEntry entry = *selected;
    UniqueIcon icon = programs_.SelectedLargeIcon();
    details_.Show(entry, icon.release());
}

// The icon as the list shows it comes after the details: it is loaded off
// this thread.
void MainDialog::ShowSelectedIcon() {
    if (UniqueIcon icon = programs_.SelectedLargeIcon()) details_.ShowIcon(icon.release());
}

void MainDialog::UpdateUninstallButton() {
    // With no programs at all the button keeps the state it has.
    if (programs_.ShownCount() == 0) return;
    EnableWindow(GetDlgItem(Handle(), IDC_UNINSTALL), programs_.SelectedId().has_value());
}

void MainDialog::ShowMenu(POINT at) {
    RunEntryAction([this, at] { ShowEntryMenu(programs_, *jobs_, at); });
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
        Rescan();
    }
}

void MainDialog::Rescan() {
    RunEntryAction([this] { ScanInventory(programs_); });
}

// A close asked for while an action runs (the window takes no input then,
// but other programs may still ask) is carried out when it has ended.
void MainDialog::Close() {
    if (actionsRunning_ > 0) {
        closeRequested_ = true;
        return;
    }
    DestroyWindow(Handle());
    PostQuitMessage(kClosedExitCode);
}

bool MainDialog::OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    switch (LOWORD(wParam)) {
        case IDCANCEL: Close(); break;
        case IDC_UNINSTALL: RunEntryAction([this] { LaunchUninstaller(programs_, *jobs_); }); break;
        case IDC_REMOVE_FROM_LIST: RunEntryAction([this] { RemoveFromList(programs_); }); break;
        case IDC_SEARCH_BOX:
            if (HIWORD(wParam) != EN_CHANGE) return false;
            programs_.SetSearch(WindowText(SearchBox()));
            break;
        default: return false;
    }
    result = 0;
    return true;
}

bool MainDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT& result) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (programs_.OnNotify(header, result)) return true;
    if (header.idFrom != IDC_PROGRAM_LIST) return false;
    switch (header.code) {
        case LVN_ITEMCHANGED:
            if ((reinterpret_cast<const NMLISTVIEW*>(lParam)->uNewState & LVIS_SELECTED) &&
                !programs_.MovingSelection()) {
                ShowEntryDetails();
                UpdateUninstallButton();
            }
            result = 0;
            break;
        case NM_RCLICK: {
            POINT cursor = {};
            GetCursorPos(&cursor);
            ShowMenu(cursor);
            // Handled: the list sends no WM_CONTEXTMENU after it.
            result = TRUE;
            break;
        }
        default: return false;
    }
    return true;
}

// The keyboard's context menu (Shift+F10, the menu key) on the list: at the
// selected item. A mouse's comes as the list's right click.
bool MainDialog::OnContextMenu(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (reinterpret_cast<HWND>(wParam) != ProgramListWindow() || lParam != -1) return false;
    ShowMenu(KeyboardMenuPoint(programs_));
    result = 0;
    return true;
}

// The list still exists here, so its look can be recorded.
bool MainDialog::OnDestroy(WPARAM, LPARAM, LRESULT&) {
    SaveSettings();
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
        Rescan();
}

bool MainDialog::OnDpiChanged(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const int dpi = HIWORD(wParam);
    if (dpi > 0 && dpi != dpi_) Rescale(dpi);
    // Where the system suggests, so that the window stays on the monitor.
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    result = 0;
    return true;
}

void MainDialog::Rescale(int dpi) {
    HWND window = Handle();
    // The dialog's font at the new scale, made from the one the controls use.
    LOGFONTA description = {};
    const auto current =
        reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(window, IDC_UNINSTALL, WM_GETFONT, 0, 0));
    if (!current || !GetObjectA(current, sizeof description, &description)) return;
    description.lfHeight = MulDiv(description.lfHeight, dpi, dpi_);
    UniqueGdiObject font(CreateFontIndirectA(&description));
    if (!font) return;

    SendMessageA(window, WM_SETREDRAW, FALSE, 0);
    // The layouts first: moving the banner lays out the help strip.
    layout_.Rescale(dpi_, dpi);
    helpBar_.SetDpi(dpi);
    ScaleDialogControls(window, dpi_, dpi, static_cast<HFONT>(font.get()));
    // No control uses the old font any more.
    controlsFont_ = std::move(font);
    dpi_ = dpi;
    SetWindowIcons();
    SetPictures();
    details_.SetDpi(dpi);
    programs_.SetDpi(dpi);
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool MainDialog::Shortcuts::PreTranslateMessage(MSG& message) {
    HWND window = dialog_.Handle();
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    if (!down && !up) return false;
    // Only keys meant for this window while it takes input: not those of a
    // menu, a message box or a wait.
    if (!window || !IsWindowEnabled(window) ||
        (message.hwnd != window && !IsChild(window, message.hwnd)))
        return false;
    const bool inSearchBox = message.hwnd == dialog_.SearchBox();
    const bool control = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const bool menuKey = (message.wParam == VK_F10 && shift) || message.wParam == VK_APPS;
    if (up) {
        // The release of a key that opened the menu goes no further: the
        // system would open a menu of its own for it.
        return menuKey && !inSearchBox;
    }
    switch (message.wParam) {
        case VK_F5: dialog_.Rescan(); return true;
        case 'F':
            if (!control) return false;
            SetFocus(dialog_.SearchBox());
            SendMessageA(dialog_.SearchBox(), EM_SETSEL, 0, -1);
            return true;
        case 'C':
            // In the search box Ctrl+C copies its text, as in any box.
            if (!control || inSearchBox) return false;
            CopySelectedProgram(dialog_.programs_);
            return true;
        case VK_ESCAPE:
            // Esc empties a search; with nothing to empty it closes the window.
            if (!inSearchBox || GetWindowTextLengthA(dialog_.SearchBox()) == 0) return false;
            SetWindowTextA(dialog_.SearchBox(), "");
            return true;
        case VK_F10:
        case VK_APPS:
            if (!menuKey || inSearchBox) return false;
            dialog_.ShowMenu(KeyboardMenuPoint(dialog_.programs_));
            return true;
        default: return false;
    }
}
