#pragma once
// Reads whole, on a thread of its own below the user-interface thread's
// priority, the entries a scan read only in part: the list shows as soon as
// the values it needs first are read, and the rest comes in while the user
// looks at it. The thread never waits for the user-interface thread, so that
// thread may always wait for it.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "inventory/program_inventory.h"
#include "inventory/registration_reader.h"

class EntryCompleter {
public:
    struct Completed {
        EntryId id;
        UninstallEntry entry;  // without values when its key is gone
    };

    // `announce` runs on the thread of `window` whenever entries were read
    // (some time after, in batches) and once all were.
    EntryCompleter(HWND window, std::function<void()> announce);
    ~EntryCompleter();
    EntryCompleter(const EntryCompleter&) = delete;
    EntryCompleter& operator=(const EntryCompleter&) = delete;

    // Reads the registrations of `keys`, which are the entries `ids`, after
    // giving up any reading before.
    void Start(std::vector<EntryId> ids, std::vector<RegistrationKey> keys);
    // Gives up the reading; what was read and not taken is dropped.
    void Stop();
    // The entries read since the last call; `finished` tells that the reading
    // has ended (every entry read, or it ran out of memory).
    std::vector<Completed> Take(bool& finished);
    // Waits until the reading has ended, then takes the rest.
    std::vector<Completed> Finish();

private:
    void Read(const std::vector<EntryId>& ids, const std::vector<RegistrationKey>& keys);
    void Announce();

    HWND window_;
    std::function<void()> announce_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Completed> read_;
    bool ended_ = false;
    bool announced_ = false;
    DWORD lastAnnounced_ = 0;
};
