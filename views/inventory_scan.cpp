#include "views/inventory_scan.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "framework/com_apartment.h"
#include "framework/input_block.h"
#include "framework/worker_thread.h"
#include "framework/wow64.h"
#include "inventory/cached_program_search.h"
#include "inventory/entry_icon.h"
#include "inventory/local_files_only.h"
#include "inventory/program_search.h"
#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "settings/path_macros.h"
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

// Where a reading hands on what it read, in order: the number of subkeys,
// batches of listed entries with how many subkeys are done, and the end.
class ScanOutput {
public:
    virtual ~ScanOutput() = default;
    virtual void Begin(std::size_t total) = 0;
    // May wait while earlier batches are still to be taken.
    virtual void Batch(std::vector<UninstallEntry>&& entries, std::size_t done) = 0;
    virtual void End(bool incomplete) = 0;
};

// Hands a scan's parts to the progress dialog's thread, which fills the list.
class DialogOutput final : public ScanOutput {
public:
    DialogOutput(ProgramList& list, ScanProgressDialog& dialog)
        : list_(list), dialog_(dialog), waiting_(std::make_shared<std::atomic<int>>(0)) {}

    void Begin(std::size_t total) override {
        ProgramList& list = list_;
        ScanProgressDialog& dialog = dialog_;
        dialog_.Post([&list, &dialog, total] {
            dialog.SetProgressRange(total);
            dialog.SetProgressPosition(0);
            list.BeginScan();
        });
    }

    void Batch(std::vector<UninstallEntry>&& entries, std::size_t done) override {
        while (*waiting_ >= kBatchesWaiting && IsWindow(dialog_.Handle())) Sleep(kWaitingPause);
        auto batch = std::make_shared<std::vector<UninstallEntry>>(std::move(entries));
        ProgramList& list = list_;
        ScanProgressDialog& dialog = dialog_;
        const std::shared_ptr<std::atomic<int>> waiting = waiting_;
        ++*waiting;
        if (!dialog_.Post([&list, &dialog, batch, done, waiting] {
                --*waiting;
                list.AddScanned(std::move(*batch));
                dialog.SetProgressPosition(done);
            }))
            --*waiting;
    }

    void End(bool incomplete) override {
        if (incomplete) dialog_.MarkIncomplete();
        ProgramList& list = list_;
        ScanProgressDialog& dialog = dialog_;
        dialog_.Post([&list, &dialog] {
            list.EndScan();
            dialog.FillProgress();
            dialog.SetStatusText(GetText("_thdcompleted"));
        });
    }

private:
    ProgramList& list_;
    ScanProgressDialog& dialog_;
    std::shared_ptr<std::atomic<int>> waiting_;
};

// Collects listed entries and hands them on in batches.
class EntryBatcher {
public:
    explicit EntryBatcher(ScanOutput& output) : output_(output), started_(GetTickCount()) {}

    // Only listed entries go to the list; the others count as read.
    void Add(UninstallEntry&& entry, std::size_t done) {
        if (IsListable(entry)) entries_.push_back(std::move(entry));
        done_ = done;
        if (entries_.size() >= kBatchEntries || GetTickCount() - started_ >= kBatchMilliseconds)
            Flush();
    }

    void Flush() {
        std::vector<UninstallEntry> batch = std::move(entries_);
        entries_.clear();
        output_.Batch(std::move(batch), done_);
        started_ = GetTickCount();
    }

private:
    ScanOutput& output_;
    std::vector<UninstallEntry> entries_;
    std::size_t done_ = 0;
    DWORD started_;
};

// Reads every source's registrations, finds the listed ones' icons, and hands
// them on.
void ReadRegistry(ScanOutput& output) {
    const ComApartment com;
    const bool wow64 = RunningUnderWow64();
    const PathExpander expander(SystemMacroPlatform());
    const auto expand = [&expander](const std::string& text) { return expander.Expand(text); };
    // No file of the network is looked at: a server that does not answer
    // would hold the scan up for as long as it takes to give up.
    const LocalFilesOnly local(SystemProgramSearch());
    const LocalFilesOnly nativeLocal(NativeProgramSearch());
    const CachedProgramSearch search(local);
    const CachedProgramSearch nativeSearch(nativeLocal);
    EntryBatcher batcher(output);

    bool incomplete = false;
    try {
        ReadRegistrations(SystemKeyStore(), UninstallSources(wow64),
                          {[&](std::size_t total) { output.Begin(total); },
                           [&](UninstallEntry&& entry, std::size_t done) {
                               if (IsListable(entry)) {
                                   // A 64-bit program's files are where a 64-bit program
                                   // sees them.
                                   const bool native = entry.source.view == RegistryView::k64;
                                   entry.icon = ResolveEntryIcon(entry, expand,
                                                                 native ? nativeSearch : search);
                               }
                               batcher.Add(std::move(entry), done);
                           }},
                          kRegistryReaders);
        batcher.Flush();
    } catch (const std::exception&) {
        // Memory ran out: the list shows what was read, and the user hears
        // that it is not all.
        incomplete = true;
    }
    output.End(incomplete);
}

}  // namespace

// What a reading ahead has read and not yet handed on: a few batches at most
// (the reading waits for them to be taken), then its end.
class InventoryReading final : public ScanOutput {
public:
    InventoryReading() = default;
    ~InventoryReading() override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            abandoned_ = true;
        }
        changed_.notify_all();
        thread_.Join();
    }

    bool Start() {
        return thread_.Start([this] {
            // Whatever happens to the reading, its end is handed on.
            try {
                ReadRegistry(*this);
            } catch (...) {
                End(true);
            }
        });
    }

    void Begin(std::size_t total) override { Push({Part::kBegin, total, {}, false}); }
    void Batch(std::vector<UninstallEntry>&& entries, std::size_t done) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return abandoned_ || batches_ < kBatchesWaiting; });
        if (abandoned_) return;
        ++batches_;
        parts_.push_back({Part::kBatch, done, std::move(entries), false});
        lock.unlock();
        changed_.notify_all();
    }
    void End(bool incomplete) override { Push({Part::kEnd, 0, {}, incomplete}); }

    // True once the reading has handed over its end: what is left to hand on
    // waits for nothing.
    bool Ended() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return ended_;
    }

    // Hands every part on to `output`, in order, as the reading gives them;
    // returns after the end.
    void HandOn(ScanOutput& output) {
        for (;;) {
            Part part;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !parts_.empty(); });
                part = std::move(parts_.front());
                parts_.pop_front();
                if (part.kind == Part::kBatch) --batches_;
            }
            changed_.notify_all();
            switch (part.kind) {
                case Part::kBegin: output.Begin(part.count); break;
                case Part::kBatch: output.Batch(std::move(part.entries), part.count); break;
                case Part::kEnd: output.End(part.incomplete); return;
            }
        }
    }

private:
    struct Part {
        enum Kind { kBegin, kBatch, kEnd } kind = kEnd;
        std::size_t count = 0;  // the total, or the subkeys done
        std::vector<UninstallEntry> entries;
        bool incomplete = false;
    };

    void Push(Part part) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // One end only: a reading that failed after it ended changes nothing.
            if (ended_) return;
            ended_ = part.kind == Part::kEnd;
            parts_.push_back(std::move(part));
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Part> parts_;
    int batches_ = 0;
    bool ended_ = false;
    bool abandoned_ = false;
    WorkerThread thread_;
};

InventoryReadingPtr StartInventoryReading() {
    auto reading = std::make_unique<InventoryReading>();
    if (!reading->Start()) return nullptr;
    return InventoryReadingPtr(reading.release());
}

void DestroyInventoryReading::operator()(InventoryReading* reading) const {
    std::default_delete<InventoryReading>()(reading);
}

void ScanInventory(ProgramList& list, InventoryReadingPtr reading) {
    // The owner is the window the user was working in; the main window, even
    // when it is not that one (minimised for an uninstaller), takes no input.
    HWND owner = GetActiveWindow();
    const InputBlock block(list.MainWindow());
    // A reading started ahead is handed on as it goes; without one the
    // dialog's worker reads.
    InventoryReading* ahead = reading.get();
    ScanProgressDialog dialog(
        PrepareScanDialog,
        [&list, ahead](ScanProgressDialog& progress) {
            DialogOutput output(list, progress);
            if (ahead)
                ahead->HandOn(output);
            else
                ReadRegistry(output);
        },
        // A reading that has ended is handed on at once.
        [ahead] { return ahead && ahead->Ended(); });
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

void ReadInventory(ProgramList& list, ScanProgressDialog& dialog) {
    DialogOutput output(list, dialog);
    ReadRegistry(output);
}
