#pragma once
// Loads icons on a thread of its own, so that no file is touched on the
// user-interface thread and the list is never held up by one. A program's
// icon is first found there too (where it lives may take looking for the
// command's program). The newest requests are loaded first (they are what the
// window shows now) and only so many wait: the oldest beyond that are given
// up. Results go back in batches, as tasks posted to a window, to be put into
// the image lists by the thread that owns them.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/worker_thread.h"
#include "inventory/file_icons.h"
#include "inventory/icon_location.h"
#include "inventory/uninstall_entry.h"
#include "views/entry_icon_finder.h"

// A program whose icon is to be found, then loaded; `tag` is the asker's, to
// know it again (its id, and which scan it came from).
struct ProgramIconRequest {
    std::uint64_t tag;
    UninstallEntry entry;
};

struct LoadedIcons {
    IconLocation location;
    FileIcons icons;      // empty when the location has no icon
    bool loaded = false;  // false: given up unloaded, to be asked for again
    IconSizes sizes;      // what the icons were loaded at
    // For a program's request: its tag; `location` is then where its icon was
    // found, unless `found` is false (given up before it was looked for).
    std::optional<std::uint64_t> programTag = {};
    bool found = false;
};
using IconDelivery = std::function<void(std::vector<LoadedIcons>&& batch)>;

class IconLoader {
public:
    // At most this many locations wait to be loaded.
    static constexpr std::size_t kMostWaiting = 1024;

    // Each batch is handed to `deliver` on the thread of `window`.
    IconLoader(HWND window, IconDelivery deliver);
    ~IconLoader();
    IconLoader(const IconLoader&) = delete;
    IconLoader& operator=(const IconLoader&) = delete;

    // Loads the locations before every location asked for earlier, the first
    // of them first.
    void Request(const std::vector<IconLocation>& locations);
    // Finds where each program's icon lives and loads it, before everything
    // asked for earlier.
    void Request(std::vector<ProgramIconRequest>&& programs);
    // Files may have come or gone (a new scan): look at them anew.
    void ForgetFiles();
    // True while locations wait, are being loaded or handed over.
    bool Busy() const;
    // The sizes to load from now on (0: the system's).
    void SetIconSizes(IconSizes sizes);

private:
    struct Job {
        IconLocation location;
        std::optional<ProgramIconRequest> program;
    };
    void Enqueue(std::vector<Job>&& jobs);
    LoadedIcons Load(Job&& job, IconSizes sizes);
    static LoadedIcons GivenUp(Job&& job, IconSizes sizes);
    void Run();
    bool Deliver(std::vector<LoadedIcons>& batch);

    HWND window_;
    std::shared_ptr<IconDelivery> deliver_;
    mutable std::mutex mutex_;
    std::deque<Job> queue_;
    // Jobs given up, handed back with the next batch.
    std::vector<Job> givenUp_;
    bool running_ = false;
    bool stopping_ = false;
    IconSizes sizes_;
    // Made on the loader's thread when first needed; dropped to forget files.
    std::unique_ptr<EntryIconFinder> finder_;
    bool forgetFiles_ = false;
    WorkerThread worker_;
};
