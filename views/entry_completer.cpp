#include "views/entry_completer.h"

#include <exception>
#include <utility>

#include "framework/ui_task.h"
#include "registry/system_key_store.h"

namespace {

// Entries go to the list when this many wait or the last went this long
// ago: the columns fill as they come, without a task for every entry.
constexpr std::size_t kBatchEntries = 1024;
constexpr DWORD kBatchMilliseconds = 100;
// Two threads read at once: the registry answers them sooner than one, and
// the user-interface thread's own reading still gets its turn.
constexpr unsigned kReaders = 2;

}  // namespace

EntryCompleter::EntryCompleter(HWND window, std::function<void()> announce)
    : window_(window), announce_(std::move(announce)) {}

EntryCompleter::~EntryCompleter() { Stop(); }

void EntryCompleter::Start(std::vector<EntryId> ids, std::vector<RegistrationKey> keys) {
    Stop();
    try {
        thread_ =
            std::thread([this, ids = std::move(ids), keys = std::move(keys)] { Read(ids, keys); });
    } catch (const std::exception&) {
        // No thread: each entry is read whole when it is needed.
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
}

void EntryCompleter::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    stop_ = false;
    const std::lock_guard<std::mutex> lock(mutex_);
    read_.clear();
    ended_ = false;
    announced_ = false;
}

std::vector<EntryCompleter::Completed> EntryCompleter::Take(bool& finished) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Completed> taken = std::move(read_);
    read_.clear();
    finished = ended_;
    announced_ = false;
    return taken;
}

std::vector<EntryCompleter::Completed> EntryCompleter::Finish() {
    if (thread_.joinable()) thread_.join();
    bool finished = false;
    return Take(finished);
}

void EntryCompleter::Read(const std::vector<EntryId>& ids,
                          const std::vector<RegistrationKey>& keys) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    lastAnnounced_ = GetTickCount();
    try {
        ReadWholeRegistrations(SystemKeyStore(), keys,
                               {nullptr,
                                [&](UninstallEntry&& entry, std::size_t done) {
                                    bool announce = false;
                                    {
                                        const std::lock_guard<std::mutex> lock(mutex_);
                                        read_.push_back({ids[done - 1], std::move(entry)});
                                        announce =
                                            !announced_ &&
                                            (read_.size() >= kBatchEntries ||
                                             GetTickCount() - lastAnnounced_ >= kBatchMilliseconds);
                                        if (announce) announced_ = true;
                                    }
                                    if (announce) Announce();
                                },
                                [this] { return stop_.load(); }},
                               kReaders);
    } catch (const std::exception&) {
        // Memory ran out: the entries not read stay as the scan read them,
        // and are read whole when they are needed.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        announced_ = true;
    }
    if (!stop_) Announce();
}

void EntryCompleter::Announce() {
    lastAnnounced_ = GetTickCount();
    PostUiTask(window_, announce_);
}
