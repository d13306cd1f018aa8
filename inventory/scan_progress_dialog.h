#pragma once
// The modal progress dialog that a worker thread drives while it works. The
// user cannot end it: it ends when the work is done.

#include <windows.h>

#include <functional>
#include <string>

#include "framework/dialog.h"
#include "framework/message_map.h"

class ScanProgressDialog : public Dialog {
public:
    using Step = std::function<void(ScanProgressDialog& dialog)>;

    // `prepare` runs on the calling thread while the dialog initialises,
    // `work` on a worker thread; the dialog ends when `work` returns.
    ScanProgressDialog(Step prepare, Step work);

    // Shows the dialog modally, owned by `owner`; returns after the work ended.
    void Run(HWND owner);

    // For the worker: each call is sent to the dialog and done on return.
    void SetStatusText(const std::string& text);
    void SetButtonText(const std::string& text);
    void SetCaptionText(const std::string& text);
    HWND ProgressBar() const;

protected:
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnWorkDone(WPARAM, LPARAM, LRESULT& result);
    static DWORD WINAPI WorkerMain(void* dialog);

    static const MessageHandler<ScanProgressDialog> kMessages[];

    Step prepare_;
    Step work_;
    HANDLE worker_ = nullptr;
};
