#include "views/inventory_scan.h"

#include <memory>
#include <vector>

#include "framework/com_apartment.h"
#include "framework/input_block.h"
#include "framework/wow64.h"
#include "inventory/cached_program_search.h"
#include "inventory/entry_icon.h"
#include "inventory/program_search.h"
#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "settings/path_macros.h"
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

// Collects entries and hands them over in batches.
class EntryBatcher {
public:
    EntryBatcher(ProgramList& list, ScanProgressDialog& dialog)
        : list_(list), dialog_(dialog), started_(GetTickCount()) {}

    void Add(UninstallEntry&& entry, std::size_t done) {
        entries_.push_back(std::move(entry));
        done_ = done;
        if (entries_.size() >= kBatchEntries || GetTickCount() - started_ >= kBatchMilliseconds)
            Flush();
    }

    void Flush() {
        auto batch = std::make_shared<std::vector<UninstallEntry>>(std::move(entries_));
        entries_.clear();
        started_ = GetTickCount();
        ProgramList& list = list_;
        ScanProgressDialog& dialog = dialog_;
        const std::size_t done = done_;
        dialog_.Post([&list, &dialog, batch, done] {
            list.AddScanned(std::move(*batch));
            dialog.SetProgressPosition(done);
        });
    }

private:
    ProgramList& list_;
    ScanProgressDialog& dialog_;
    std::vector<UninstallEntry> entries_;
    std::size_t done_ = 0;
    DWORD started_;
};

}  // namespace

void ScanInventory(ProgramList& list) {
    // The owner is the window the user was working in; the main window, even
    // when it is not that one (minimised for an uninstaller), takes no input.
    HWND owner = GetActiveWindow();
    const InputBlock block(list.MainWindow());
    ScanProgressDialog dialog(PrepareScanDialog, [&list](ScanProgressDialog& progress) {
        ReadInventory(list, progress);
    });
    dialog.Run(owner);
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
    const ComApartment com;
    const bool wow64 = RunningUnderWow64();
    const PathExpander expander(SystemMacroPlatform());
    const auto expand = [&expander](const std::string& text) { return expander.Expand(text); };
    const CachedProgramSearch search(SystemProgramSearch());
    const CachedProgramSearch nativeSearch(NativeProgramSearch());
    EntryBatcher batcher(list, dialog);

    ReadRegistrations(SystemKeyStore(), UninstallSources(wow64),
                      {[&](std::size_t total) {
                           dialog.Post([&list, &dialog, total] {
                               dialog.SetProgressRange(total);
                               dialog.SetProgressPosition(0);
                               list.BeginScan();
                           });
                       },
                       [&](UninstallEntry&& entry, std::size_t done) {
                           if (IsListable(entry)) {
                               // A 64-bit program's files are where a 64-bit program sees them.
                               const bool native = entry.source.view == RegistryView::k64;
                               entry.icon =
                                   ResolveEntryIcon(entry, expand, native ? nativeSearch : search);
                           }
                           batcher.Add(std::move(entry), done);
                       }},
                      kRegistryReaders);
    batcher.Flush();

    dialog.Post([&list, &dialog] {
        list.EndScan();
        dialog.FillProgress();
        dialog.SetStatusText(GetText("_thdcompleted"));
    });
}
