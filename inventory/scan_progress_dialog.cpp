#include "inventory/scan_progress_dialog.h"

#include <utility>

#include "framework/center_window.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"

namespace {
// Posted by the worker when its work is done, so that the dialog ends on its
// own thread.
constexpr UINT kWorkDone = WM_APP + 1;
}  // namespace

const MessageHandler<ScanProgressDialog> ScanProgressDialog::kMessages[] = {
    {WM_INITDIALOG, &ScanProgressDialog::OnInitDialog},
    {WM_COMMAND, &ScanProgressDialog::OnCommand},
    {kWorkDone, &ScanProgressDialog::OnWorkDone},
};

ScanProgressDialog::ScanProgressDialog(Step prepare, Step work)
    : prepare_(std::move(prepare)), work_(std::move(work)) {}

void ScanProgressDialog::Run(HWND owner) {
    RunModal(IDD_SCAN_PROGRESS, owner);
    // The worker may still be on its way out; nothing it owns outlives it.
    if (worker_) {
        WaitForSingleObject(worker_, INFINITE);
        CloseHandle(worker_);
        worker_ = nullptr;
    }
}

bool ScanProgressDialog::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result) {
    return RouteMessage(*this, kMessages, message, wParam, lParam, result);
}

bool ScanProgressDialog::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    CenterWindow(window);
    LanguageTable::Instance().TranslateWindow(window);
    EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    SetStatusText("");
    if (prepare_) prepare_(*this);

    worker_ = CreateThread(nullptr, 0, &WorkerMain, this, 0, nullptr);
    if (!worker_) {
        // No worker: do the work here, so that the dialog still ends.
        if (work_) work_(*this);
        PostMessageA(window, kWorkDone, 0, 0);
    }
    result = TRUE;
    return true;
}

// Escape and the close box arrive as command 2: the work always runs to its end.
bool ScanProgressDialog::OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    if (LOWORD(wParam) != IDCANCEL) return false;
    EnableWindow(GetDlgItem(Handle(), IDCANCEL), FALSE);
    result = 0;
    return true;
}

bool ScanProgressDialog::OnWorkDone(WPARAM, LPARAM, LRESULT& result) {
    EndDialog(Handle(), 1);
    result = 0;
    return true;
}

DWORD WINAPI ScanProgressDialog::WorkerMain(void* parameter) {
    auto* dialog = static_cast<ScanProgressDialog*>(parameter);
    if (dialog->work_) dialog->work_(*dialog);
    PostMessageA(dialog->Handle(), kWorkDone, 0, 0);
    return 0;
}

void ScanProgressDialog::SetStatusText(const std::string& text) {
    SendDlgItemMessageA(Handle(), IDC_SCAN_STATUS, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(text.c_str()));
}

void ScanProgressDialog::SetButtonText(const std::string& text) {
    SendDlgItemMessageA(Handle(), IDCANCEL, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ScanProgressDialog::SetCaptionText(const std::string& text) {
    SendMessageA(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

HWND ScanProgressDialog::ProgressBar() const { return GetDlgItem(Handle(), IDC_SCAN_PROGRESS); }
