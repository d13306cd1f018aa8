#pragma once
// The program's main window: the program list, the selected program's
// details, the Uninstall and Remove From List buttons and the banner.

#include <windows.h>

#include <functional>
#include <memory>

#include "app/banner_host.h"
#include "app/help_bar.h"
#include "controls/caption_label.h"
#include "controls/dialog_layout.h"
#include "actions/uninstall_jobs.h"
#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/message_map.h"
#include "inventory/program_inventory.h"
#include "settings/skin_start.h"

class MainDialog : public Dialog, private MessageFilter, private IdleHandler {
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

protected:
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnFinalMessage() override;

private:
    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnDestroy(WPARAM, LPARAM, LRESULT& result);
    bool OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnGetMinMaxInfo(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnRunTask(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnJobEnded(WPARAM, LPARAM, LRESULT& result);

    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle() override { return false; }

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
