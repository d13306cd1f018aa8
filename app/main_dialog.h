#pragma once
// The program's main window: the program list, the selected program's
// details, the Uninstall and Remove From List buttons and the banner.

#include <windows.h>

#include "app/banner_host.h"
#include "app/help_bar.h"
#include "controls/caption_label.h"
#include "controls/dialog_layout.h"
#include "framework/dialog.h"
#include "framework/message_loop.h"
#include "framework/message_map.h"
#include "inventory/inventory_scan.h"
#include "inventory/uninstall_entry.h"
#include "settings/skin_settings.h"

class MainDialog : public Dialog, private MessageFilter, private IdleHandler {
public:
    // Runs the main window until it is closed; returns the exit code (0 when
    // the window cannot be made).
    static int Run(int showCommand);

    HWND ProgramList() const { return programList_; }
    UninstallEntries& ScannedEntries() { return scannedEntries_; }
    UninstallEntries& ListedEntries() { return listedEntries_; }
    // What a scan rebuilds.
    InventoryLists ScanLists();
    // The index of the selected program list item, or -1.
    int SelectedIndex() const;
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

    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle() override { return false; }

    void SetWindowIcons();
    void SetUpBanner();
    void SetUpProgramList();
    void SetUpDetailsList();
    void SetDetailsIcon(HICON icon);
    void ClearDetails();
    void UpdateUninstallButton();

    static const MessageHandler<MainDialog> kMessages[];

    DialogLayout layout_;
    // Released with the dialog object, after the message loop has ended.
    ComPtr<ISkinEngine> skinEngine_;
    CaptionLabel hintLabel_;
    CaptionLabel captionLabel_;
    BannerHost banner_;
    HelpBar helpBar_;
    UninstallEntries scannedEntries_;
    UninstallEntries listedEntries_;
    // The list control owns its image lists and destroys them with itself.
    HWND programList_ = nullptr;
    HWND detailsList_ = nullptr;
    HWND detailsIcon_ = nullptr;
};
