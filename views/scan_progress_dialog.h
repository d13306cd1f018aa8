#pragma once
// The modal progress dialog behind which a worker thread does its work. The
// worker never touches a window: it hands what it found to the dialog's
// thread as tasks. The user cannot end the dialog: it ends when the work and
// every task it handed over are done.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "framework/dialog.h"
#include "framework/message_map.h"
#include "framework/worker_thread.h"

class ScanProgressDialog : public MessageRouter<ScanProgressDialog, Dialog> {
public:
    using Step = std::function<void(ScanProgressDialog& dialog)>;

    // `prepare` runs on the calling thread while the dialog initialises,
    // `work` on a worker thread. With `quietMs`, the worker first gets that
    // long (the calling thread's messages moving) before the dialog is made:
    // work done by then has its tasks run without the dialog ever existing.
    ScanProgressDialog(Step prepare, Step work, DWORD quietMs = 0);

    // Shows the dialog modally, owned by `owner`; returns after the work ended.
    void Run(HWND owner);

    // For the worker: runs `task` on the dialog's thread, in the order posted.
    bool Post(std::function<void()> task);

    // On the dialog's thread; without the dialog (quiet work), they do nothing.
    void SetStatusText(const std::string& text);
    void SetButtonText(const std::string& text);
    void SetCaptionText(const std::string& text);
    // The bar's range is 32 bits wide: any number of subkeys fits.
    void SetProgressRange(std::size_t total);
    void SetProgressPosition(std::size_t position);
    void FillProgress();

    // From any thread: not everything could be read (memory ran out).
    void MarkIncomplete() { incomplete_ = true; }
    bool Incomplete() const { return incomplete_ || worker_.Failed(); }

private:
    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result);
    void DoWork();
    // Hands the tasks held while there was no dialog to its queue, in order.
    void OpenQueue();
    // Runs the tasks still held, on the calling thread.
    void RunHeldTasks();
    HWND ProgressBar() const;

    friend class MessageRouter<ScanProgressDialog, Dialog>;
    static const MessageHandler<ScanProgressDialog> kMessages[];

    Step prepare_;
    Step work_;
    DWORD quietMs_;
    WorkerThread worker_;
    std::atomic<bool> incomplete_{false};
    std::mutex postMutex_;
    bool queueOpen_ = false;
    std::deque<std::function<void()>> held_;
};
