#include "views/inventory_scan.h"

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "framework/input_block.h"
#include "framework/wow64.h"
#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "views/notices.h"
#include "views/scan_progress_dialog.h"

namespace {

// A batch goes to the list when it holds this many entries or is this old:
// few enough tasks to keep the user-interface thread free, often enough to
// see the list fill and the bar move.
constexpr std::size_t kBatchEntries = 1024;
constexpr DWORD kBatchMilliseconds = 100;
// Threads that read registrations at once: the registry's server answers
// several callers sooner than one asking one thing after another (measured
// under Wine: three read a large branch in little more than half the time).
constexpr unsigned kRegistryReaders = 3;

// At most this many batches wait for the user-interface thread: a scan
// that reads faster than the list takes its entries waits, instead of
// holding ever more of them.
constexpr int kBatchesWaiting = 2;
constexpr DWORD kWaitingPause = 5;

// A first scan that ends within this time shows no progress dialog: it would
// only flash up before the main window. (Most lists take a fraction of it.)
constexpr DWORD kFirstScanQuietMs = 100;

// Collects entries and hands them over in batches.
class EntryBatcher {
public:
    EntryBatcher(ProgramList& list, ScanProgressDialog& dialog)
        : list_(list),
          dialog_(dialog),
          waiting_(std::make_shared<std::atomic<int>>(0)),
          started_(GetTickCount()) {}

    // Only listed entries go to the list; the others count as read.
    void Add(UninstallEntry&& entry, std::size_t done) {
        if (IsListable(entry)) entries_.push_back(std::move(entry));
        done_ = done;
        if (entries_.size() >= kBatchEntries || GetTickCount() - started_ >= kBatchMilliseconds)
            Flush();
    }

    void Flush() {
        while (*waiting_ >= kBatchesWaiting && IsWindow(dialog_.Handle())) Sleep(kWaitingPause);
        auto batch = std::make_shared<std::vector<UninstallEntry>>(std::move(entries_));
        entries_.clear();
        started_ = GetTickCount();
        ProgramList& list = list_;
        ScanProgressDialog& dialog = dialog_;
        const std::size_t done = done_;
        const std::shared_ptr<std::atomic<int>> waiting = waiting_;
        ++*waiting;
        if (!dialog_.Post([&list, &dialog, batch, done, waiting] {
                --*waiting;
                list.AddScanned(std::move(*batch));
                dialog.SetProgressPosition(done);
            }))
            --*waiting;
    }

private:
    ProgramList& list_;
    ScanProgressDialog& dialog_;
    std::vector<UninstallEntry> entries_;
    std::shared_ptr<std::atomic<int>> waiting_;
    std::size_t done_ = 0;
    DWORD started_;
};

}  // namespace

void ScanInventory(ProgramList& list) {
    // The owner is the window the user was working in; the main window, even
    // when it is not that one (minimised for an uninstaller), takes no input.
    HWND owner = GetActiveWindow();
    const InputBlock block(list.MainWindow());
    // The first scan, before the main window shows, puts up its dialog only
    // when it takes a while; every later one at once.
    const DWORD quiet = IsWindowVisible(list.MainWindow()) ? 0 : kFirstScanQuietMs;
    const std::vector<std::string> values = list.ScanValues();
    ScanProgressDialog dialog(
        PrepareScanDialog,
        [&list, &values](ScanProgressDialog& progress) { ReadInventory(list, progress, values); },
        quiet);
    dialog.Run(owner);
    if (dialog.Incomplete()) ShowNotice(list.MainWindow(), GetText("_ScanIncomplete"));
}

void PrepareScanDialog(ScanProgressDialog& dialog) {
    dialog.SetStatusText(GetText("_thdwaitwhilerefreshinfo"));
    dialog.SetButtonText(GetText("_thdStop"));
    dialog.SetCaptionText(GetText("_thdWaiting"));
    HWND stop = GetDlgItem(dialog.Handle(), IDCANCEL);
    EnableWindow(stop, FALSE);
    ShowWindow(stop, SW_HIDE);
}

void ReadInventory(ProgramList& list, ScanProgressDialog& dialog,
                   const std::vector<std::string>& values) {
    const bool wow64 = RunningUnderWow64();
    EntryBatcher batcher(list, dialog);

    try {
        ReadRegistrations(SystemKeyStore(), UninstallSources(wow64),
                          {[&](std::size_t total) {
                               dialog.Post([&list, &dialog, total] {
                                   dialog.SetProgressRange(total);
                                   dialog.SetProgressPosition(0);
                                   list.BeginScan();
                               });
                           },
                           [&](UninstallEntry&& entry, std::size_t done) {
                               batcher.Add(std::move(entry), done);
                           }},
                          kRegistryReaders, values);
        batcher.Flush();
    } catch (const std::exception&) {
        // Memory ran out: the list shows what was read, and the user hears
        // that it is not all.
        dialog.MarkIncomplete();
    }

    dialog.Post([&list, &dialog] {
        list.EndScan();
        dialog.FillProgress();
        // Quick work shows no dialog, and needs no text for it.
        if (dialog.Handle()) dialog.SetStatusText(GetText("_thdcompleted"));
    });
}
