#include "app/help_bar.h"

#include "controls/painting.h"
#include "framework/desktop_shell.h"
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
    LanguageTable::Instance().TranslateWindow(Handle());
    layout_.Record(Handle(), kResizeMap, false);
    // Icon and white caption straight on the banner picture.
    helpButton_.Attach(GetDlgItem(Handle(), IDC_HELP_BUTTON));
    helpButton_.SetTransparent(true);
    helpButton_.SetColor(SkinnedButton::kActiveText, kWhite, true);
    helpButton_.SetColor(SkinnedButton::kRestText, kWhite, true);
    helpButton_.SetIcons(MAKEINTRESOURCEA(IDI_HELP_BUTTON), nullptr, ResourceInstance());
    result = FALSE;
    return true;
}

bool HelpBar::OnEraseBackground(WPARAM wParam, LPARAM, LRESULT& result) {
    RECT client = {};
    GetClientRect(Handle(), &client);
    DrawBitmapResourceAcross(reinterpret_cast<HDC>(wParam), client.right, IDB_BANNER,
                             kBannerSeamColumn);
    result = TRUE;
    return true;
}

bool HelpBar::OnSize(WPARAM, LPARAM lParam, LRESULT& result) {
    if (Handle()) layout_.Apply(LOWORD(lParam), HIWORD(lParam));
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
