#include "views/scan_progress_dialog.h"

#include <commctrl.h>

#include <utility>

#include "framework/center_window.h"
#include "framework/ui_task.h"
#include "resources/resource_ids.h"
#include "settings/language_table.h"

const MessageHandler<ScanProgressDialog> ScanProgressDialog::kMessages[] = {
    {WM_INITDIALOG, &ScanProgressDialog::OnInitDialog},
    {WM_COMMAND, &ScanProgressDialog::OnCommand},
    {},
};

ScanProgressDialog::ScanProgressDialog(Step prepare, Step work, DWORD quietMs)
    : prepare_(std::move(prepare)), work_(std::move(work)), quietMs_(quietMs) {}

void ScanProgressDialog::Run(HWND owner) {
    // Quick work never makes the dialog: making, filling and ending it would
    // cost more than the work itself.
    if (quietMs_ > 0 && worker_.Start([this] { DoWork(); }) && worker_.WaitFor(quietMs_)) {
        // The worker's work has ended; its thread ends while the tasks run.
        RunHeldTasks();
        worker_.Join();
        return;
    }
    RunModal(IDD_SCAN_PROGRESS, owner);
    // The worker may still be on its way out; nothing it uses outlives it.
    worker_.Join();
    // Only when the dialog could not be made.
    RunHeldTasks();
}

bool ScanProgressDialog::Post(std::function<void()> task) {
    const std::lock_guard<std::mutex> lock(postMutex_);
    if (!queueOpen_) {
        held_.push_back(std::move(task));
        return true;
    }
    return PostUiTask(Handle(), std::move(task));
}

void ScanProgressDialog::OpenQueue() {
    const std::lock_guard<std::mutex> lock(postMutex_);
    for (std::function<void()>& task : held_) PostUiTask(Handle(), std::move(task));
    held_.clear();
    queueOpen_ = true;
}

void ScanProgressDialog::RunHeldTasks() {
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard<std::mutex> lock(postMutex_);
        tasks.swap(held_);
    }
    for (std::function<void()>& task : tasks) {
        // As on the dialog's queue: an exception gives up that task only.
        try {
            task();
        } catch (...) {
        }
    }
}

bool ScanProgressDialog::OnInitDialog(WPARAM, LPARAM, LRESULT& result) {
    HWND window = Handle();
    CenterWindow(window);
    LanguageTable::Instance().TranslateWindow(window);
    EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    SetStatusText("");
    if (prepare_) prepare_(*this);
    OpenQueue();
    // Without a worker the work runs here; its tasks and the end still come
    // through the dialog's queue, so the dialog ends either way.
    if (!worker_.Running() && !worker_.Start([this] { DoWork(); })) DoWork();
    result = TRUE;
    return true;
}

void ScanProgressDialog::DoWork() {
    if (work_) work_(*this);
    Post([this] {
        if (Handle()) EndDialog(Handle(), 1);
    });
}

// Escape and the close box arrive as command 2: the work always runs to its end.
bool ScanProgressDialog::OnCommand(WPARAM wParam, LPARAM, LRESULT& result) {
    if (LOWORD(wParam) != IDCANCEL) return false;
    EnableWindow(GetDlgItem(Handle(), IDCANCEL), FALSE);
    result = 0;
    return true;
}

void ScanProgressDialog::SetStatusText(const std::string& text) {
    if (!Handle()) return;
    SetDlgItemTextA(Handle(), IDC_SCAN_STATUS, text.c_str());
}

void ScanProgressDialog::SetButtonText(const std::string& text) {
    if (!Handle()) return;
    SetDlgItemTextA(Handle(), IDCANCEL, text.c_str());
}

void ScanProgressDialog::SetCaptionText(const std::string& text) {
    if (!Handle()) return;
    SetWindowTextA(Handle(), text.c_str());
}

void ScanProgressDialog::SetProgressRange(std::size_t total) {
    if (!Handle()) return;
    SendMessageA(ProgressBar(), PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
}

void ScanProgressDialog::SetProgressPosition(std::size_t position) {
    if (!Handle()) return;
    SendMessageA(ProgressBar(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void ScanProgressDialog::FillProgress() {
    if (!Handle()) return;
    const LRESULT upper = SendMessageA(ProgressBar(), PBM_GETRANGE, FALSE, 0);
    SendMessageA(ProgressBar(), PBM_SETPOS, static_cast<WPARAM>(upper), 0);
}

HWND ScanProgressDialog::ProgressBar() const { return GetDlgItem(Handle(), IDC_SCAN_PROGRESS); }
