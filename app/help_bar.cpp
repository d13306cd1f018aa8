#include "app/help_bar.h"

#include "controls/painting.h"
#include "framework/desktop_shell.h"
#include "framework/dpi.h"
#include "framework/existing_file.h"
#include "framework/process_start.h"
#include "framework/system_folders.h"
#include "framework/unique_handle.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"
#include "settings/module_paths.h"
#include "settings/path_macros.h"
#include "views/notices.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The banner picture's column left of its disc: a wider banner stretches it,
// and the disc stays under the help button at the right edge.
constexpr int kBannerSeamColumn = 600;

enum HelpMenuCommand : UINT { kOnlineManual = 1, kHomePage = 2, kOnlineSupport = 3 };

constexpr char kManualFile[] = "help.chm";
constexpr char kHelpViewer[] = "hh.exe";

// The manual in the system's help viewer, both by full path: the viewer from
// the shared Windows folder, and never whatever program the user's or the
// machine's associations name for a .chm file, which this elevated program
// would start with its own rights. Nothing happens without the manual.
void OpenManual() {
    const std::string manual = ModuleFolder() + "\\" + kManualFile;
    const std::string windows = SharedWindowsFolder();
    if (windows.empty() || !IsExistingFile(manual)) return;
    const std::string viewer = windows + "\\" + kHelpViewer;
    StartProgram(viewer, "\"" + viewer + "\" \"" + manual + "\"");
}

// A web address opens in the signed-in user's browser, started by the user's
// desktop shell; where there is none to ask, the user gets the address to
// open, rather than a browser running with this program's rights.
void OpenAddress(HWND owner, const std::string& address) {
    if (!OpenWithDesktopShell(address))
        ShowNotice(owner, GetText("_OpenAddressYourself") + "\r\n\r\n" + address);
}

}  // namespace

const ResizeMapEntry HelpBar::kResizeMap[] = {
    {IDC_HELP_BUTTON, kMoveX},
    kResizeMapEnd,
};

const MessageHandler<HelpBar> HelpBar::kMessages[] = {
    {WM_INITDIALOG, &HelpBar::OnInitDialog},
    {WM_ERASEBKGND, &HelpBar::OnEraseBackground},
    {WM_SIZE, &HelpBar::OnSize},
    {WM_COMMAND, &HelpBar::OnCommand},
    {},
};

// The skinned button draws itself: its notifications go back to it.
bool HelpBar::RouteUnlisted(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return ReflectNotification(Handle(), message, wParam, lParam, result);
}

bool HelpBar::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HandleDpiChangesOfDialogItself(Handle());
    dpi_ = WindowDpi(Handle());
    LanguageTable::Instance().TranslateWindow(Handle());
    layout_.Record(Handle(), kResizeMap, false);
    // Icon and white caption straight on the banner picture.
    helpButton_.Attach(GetDlgItem(Handle(), IDC_HELP_BUTTON));
    helpButton_.SetColor(SkinnedButton::kActiveText, kWhite, true);
    helpButton_.SetColor(SkinnedButton::kRestText, kWhite, true);
    LoadImages();
    result = FALSE;
    return true;
}

void HelpBar::SetDpi(int dpi) {
    if (dpi == dpi_) return;
    layout_.Rescale(dpi_, dpi);
    dpi_ = dpi;
    LoadImages();
    // The strip first, then the button, which copies the strip's new pixels.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void HelpBar::LoadImages() {
    banner_ = LoadBitmapForDpi(IDB_BANNER, dpi_);
    // The icon at the small icon size of the scale, from its own image there.
    const int size = SystemMetricForDpi(SM_CXSMICON, dpi_);
    helpButton_.SetImageGap(ScaleForDpi(SkinnedButton::kDefaultImageGap, dpi_));
    helpButton_.SetIconHandles(
        static_cast<HICON>(LoadImageA(ResourceInstance(), MAKEINTRESOURCEA(IDI_HELP_BUTTON),
                                      IMAGE_ICON, size, size, 0)),
        nullptr);
    helpButton_.SetTransparent(false);
}

bool HelpBar::OnEraseBackground(WPARAM wParam, LPARAM, LRESULT& result) {
    RECT client = {};
    GetClientRect(Handle(), &client);
    // The seam at the picture's scale: the disc stays under the help button.
    DrawBitmapAcross(reinterpret_cast<HDC>(wParam), static_cast<HBITMAP>(banner_.get()),
                     client.right, client.bottom, ScaleForDpi(kBannerSeamColumn, dpi_));
    result = TRUE;
    return true;
}

bool HelpBar::OnSize(WPARAM, LPARAM lParam, LRESULT& result) {
    if (Handle()) {
        // The button shows the picture where it will stand, not where it
        // stood: its copy is taken afresh when the layout repaints.
        helpButton_.SetTransparent(false);
        layout_.Apply(LOWORD(lParam), HIWORD(lParam));
    }
    result = 0;
    return true;
}

bool HelpBar::OnCommand(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (LOWORD(wParam) != IDC_HELP_BUTTON || HIWORD(wParam) != BN_CLICKED) {
        return ReflectNotification(Handle(), WM_COMMAND, wParam, lParam, result);
    }
    ShowHelpMenu();
    result = 0;
    return true;
}

void HelpBar::ShowHelpMenu() {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return;
    // Looked up at each opening, so a changed language file shows at once.
    AppendMenuA(menu.get(), MF_STRING, kOnlineManual, GetText("_OnlineManual").c_str());
    AppendMenuA(menu.get(), MF_STRING, kHomePage, GetText("_HomePageWeb").c_str());
    AppendMenuA(menu.get(), MF_STRING, kOnlineSupport, GetText("_OnlineSupport").c_str());

    RECT button = {};
    GetWindowRect(GetDlgItem(Handle(), IDC_HELP_BUTTON), &button);
    const UINT chosen =
        static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                         button.left, button.bottom, 0, Handle(), nullptr));
    switch (chosen) {
        case kOnlineManual: OpenManual(); break;
        case kHomePage: OpenAddress(GetAncestor(Handle(), GA_ROOT), kHomePageAddress); break;
        case kOnlineSupport:
            OpenAddress(GetAncestor(Handle(), GA_ROOT), kSupportPageAddress);
            break;
        default: break;
    }
}
