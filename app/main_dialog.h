#pragma once
// The program's main window: the program list, the selected program's
// details, the Uninstall and Remove From List buttons and the banner.

#include <windows.h>

#include <functional>
#include <memory>

#include "actions/uninstall_jobs.h"
#include "app/banner_host.h"
#include "app/help_bar.h"
#include "controls/caption_label.h"
#include "controls/dialog_layout.h"
#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/message_map.h"
#include "inventory/program_inventory.h"
#include "settings/skin_start.h"

class MainDialog : public MessageRouter<MainDialog, Dialog> {
public:
    // Runs the main window until it is closed; returns the exit code (0 when
    // the window cannot be made).
    static int Run(int showCommand);

    MainDialog();
    ~MainDialog() override;

    HWND ProgramList() const { return inventory_.ProgramList(); }
    ProgramInventory& Inventory() { return inventory_; }
    // Fills the details area from the selected entry, or clears it.
    void ShowEntryDetails();

    // Where each control goes when the window changes size: the program list
    // grows with it, the buttons and the details area keep to its bottom (and
    // right) edge, the banner stretches across.
    static const ResizeMapEntry kResizeMap[];

private:
    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnDestroy(WPARAM, LPARAM, LRESULT& result);
    bool OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM, LPARAM lParam, LRESULT& result);
    // A task of the window's queue, from the uninstallers' jobs.
    void OnHandedOverJobEnded();

    void SetWindowIcons();
    void SetUpBanner();
    void SetUpProgramList();
    void SetUpDetailsList();
    void SetDetailsIcon(HICON icon);
    void ClearDetails();
    void UpdateUninstallButton();
    // Runs an action on the entries. Requests that arrive meanwhile (a close,
    // a rescan for a finished job) wait until it has ended.
    void RunEntryAction(const std::function<void()>& action);
    void Close();

    friend class MessageRouter<MainDialog, Dialog>;
    static const MessageHandler<MainDialog> kMessages[];

    DialogLayout layout_;
    // Released with the dialog object, after the message loop has ended.
    ComPtr<ISkinEngine> skinEngine_;
    CaptionLabel hintLabel_;
    CaptionLabel captionLabel_;
    BannerHost banner_;
    HelpBar helpBar_;
    ProgramInventory inventory_;
    std::unique_ptr<UninstallJobs> jobs_;
    int actionsRunning_ = 0;
    bool closeRequested_ = false;
    bool rescanRequested_ = false;
    HWND detailsList_ = nullptr;
    HWND detailsIcon_ = nullptr;
};
