#pragma once
// Loads icons on a thread of its own, so that the program list is ready
// before every file has been looked at. Results go back in batches, as tasks
// posted to a window, to be added to the image lists by the thread that owns
// them.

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
    FileIcons icons;  // empty when the location has no icon
};
using IconDelivery = std::function<void(std::vector<LoadedIcons>&& batch)>;

class IconLoader {
public:
    // Each batch is handed to `deliver` on the thread of `window`.
    IconLoader(HWND window, IconDelivery deliver);
    ~IconLoader();
    IconLoader(const IconLoader&) = delete;
    IconLoader& operator=(const IconLoader&) = delete;

    void Load(std::vector<IconLocation> locations);
    // True while locations are queued or being loaded.
    bool Busy() const;

private:
    void Run();
    bool Deliver(std::vector<LoadedIcons>& batch);

    HWND window_;
    std::shared_ptr<IconDelivery> deliver_;
    mutable std::mutex mutex_;
    std::deque<IconLocation> queue_;
    bool running_ = false;
    bool stopping_ = false;
    WorkerThread worker_;
};
