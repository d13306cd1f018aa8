#pragma once
// The program's main window: the program list with its search box, the
// selected program's details, the Uninstall and Remove From List buttons and
// the banner. It can be resized and maximised; its place, size and the list's
// look are kept in the view settings file.

#include <windows.h>

#include <functional>
#include <future>
#include <memory>

#include "actions/uninstall_jobs.h"
#include "app/banner_host.h"
#include "app/details_panel.h"
#include "app/help_bar.h"
#include "app/skin_engine.h"
#include "controls/caption_label.h"
#include "controls/dialog_layout.h"
#include "framework/com_ptr.h"
#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/message_map.h"
#include "framework/unique_handle.h"
#include "settings/view_settings.h"
#include "views/program_list.h"

class MainDialog : public MessageRouter<MainDialog, Dialog> {
public:
    // Runs the main window until it is closed; returns the exit code (0 when
    // the window cannot be made).
    static int Run(int showCommand);

    MainDialog();
    ~MainDialog() override;

    HWND ProgramListWindow() const { return programs_.Window(); }
    ProgramList& Programs() { return programs_; }
    // Fills the details area from the selected entry, or clears it.
    void ShowEntryDetails();

    // Where each control goes when the window changes size: the program list
    // grows with it, the search box keeps to its right edge, the buttons and
    // the details area keep to its bottom (and right) edge, the banner
    // stretches across.
    static const ResizeMapEntry kResizeMap[];

private:
    // The keys the window answers wherever its focus is: F5 rescans, Ctrl+F
    // goes to the search box, Esc there empties it, Ctrl+C copies the
    // selected program, Shift+F10 and the menu key open the list's menu.
    class Shortcuts final : public MessageFilter {
    public:
        explicit Shortcuts(MainDialog& dialog) : dialog_(dialog) {}
        bool PreTranslateMessage(MSG& message) override;

    private:
        MainDialog& dialog_;
    };

    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnContextMenu(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnDestroy(WPARAM, LPARAM, LRESULT& result);
    bool OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnShowWindow(WPARAM wParam, LPARAM, LRESULT& result);
    // A task of the window's queue, from the uninstallers' jobs.
    void OnHandedOverJobEnded();
    // Moved to a monitor of another scale: everything is drawn at its scale.
    bool OnDpiChanged(WPARAM wParam, LPARAM lParam, LRESULT& result);

    void SetWindowIcons();
    // The details and footer pictures at the window's scale.
    void SetPictures();
    // Fonts, places, layouts and pictures from dpi_ to `dpi`.
    void Rescale(int dpi);
    void SetUpBanner();
    void SetUpSearchBox();
    void SetUpProgramList(const ViewSettings& settings);
    ViewSettings TakeViewSettings();
    void SaveSettings() const;
    // The list changed (a scan ended, a program was removed, the search, the
    // order or the hiding changed): the totals line and the details follow.
    void OnProgramsChanged();
    void ShowSelectedIcon();
    void UpdateUninstallButton();
    void ShowMenu(POINT at);
    // Runs an action on the entries. Requests that arrive meanwhile (a close,
    // a rescan for a finished job) wait until it has ended.
    void RunEntryAction(const std::function<void()>& action);
    void Rescan();
    void Close();
    HWND SearchBox() const;

    friend class MessageRouter<MainDialog, Dialog>;
    static const MessageHandler<MainDialog> kMessages[];

    DialogLayout layout_;
    // Released with the dialog object, after the message loop has ended.
    ComPtr<ISkinEngine> skinEngine_;
    std::future<ViewSettings> viewSettingsAhead_;  // read while the window is made
    CaptionLabel hintLabel_;
    CaptionLabel captionLabel_;
    BannerHost banner_;
    HelpBar helpBar_;
    DetailsPanel details_;
    ProgramList programs_;
    std::unique_ptr<UninstallJobs> jobs_;
    Shortcuts shortcuts_{*this};
    int showCommand_ = SW_SHOWNORMAL;
    // The scale the window is drawn at, in dots per inch.
    int dpi_ = 0;
    // The controls' font after a change of scale (the template's before), and
    // the pictures shown: the program's to delete once the window is gone.
    UniqueGdiObject controlsFont_;
    UniqueGdiObject detailsPicture_;
    UniqueGdiObject footerPicture_;
    int actionsRunning_ = 0;
    bool closeRequested_ = false;
    bool rescanRequested_ = false;
};
