#pragma once
// Loads icons on a thread of its own, so that no file is touched on the
// user-interface thread and the list is never held up by one. The newest
// requests are loaded first (they are what the window shows now) and only so
// many wait: the oldest beyond that are given up. Results go back in
// batches, as tasks posted to a window, to be put into the image lists by the
// thread that owns them.

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/worker_thread.h"
#include "inventory/file_icons.h"
#include "inventory/icon_location.h"

struct LoadedIcons {
    IconLocation location;
    FileIcons icons;      // empty when the location has no icon
    bool loaded = false;  // false: given up unloaded, to be asked for again
    IconSizes sizes;      // what the icons were loaded at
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
    // True while locations wait, are being loaded or handed over.
    bool Busy() const;
    // The sizes to load from now on (0: the system's).
    void SetIconSizes(IconSizes sizes);

private:
    void Run();
    bool Deliver(std::vector<LoadedIcons>& batch);

    HWND window_;
    std::shared_ptr<IconDelivery> deliver_;
    mutable std::mutex mutex_;
    std::deque<IconLocation> queue_;
    // Locations given up, handed back with the next batch.
    std::vector<IconLocation> givenUp_;
    bool running_ = false;
    bool stopping_ = false;
    IconSizes sizes_;
    WorkerThread worker_;
};
