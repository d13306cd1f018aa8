#include "inventory/registration_reader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "registry/key_reading.h"

namespace {

// An opened branch and the names of its subkeys.
struct OpenedSource {
    UninstallSource source;
    OpenedKey branch;
    std::vector<KeyName> names;
};

// One subkey to read: its source and its name there.
struct Subkey {
    const OpenedSource* source;
    const KeyName* name;
};

UninstallEntry Read(KeyStore& store, const Subkey& subkey) {
    return ReadUninstallEntry(store, subkey.source->branch.Get(), subkey.source->source,
                              *subkey.name);
}

// Reading threads take blocks of this many subkeys in turn, and read at most
// this many blocks ahead of the one handed on last: however slowly the
// entries are taken, the memory they wait in stays bounded.
constexpr std::size_t kBlockSize = 32;
constexpr std::size_t kBlocksAhead = 8;

// Reads the subkeys on `readers` threads at once and hands the entries to
// `deliver` on the calling thread, in order, each block as soon as it and
// every block before it have been read. A failure on a reading thread (no
// memory, say) ends the reading and is raised again here, once every thread
// has ended.
void ReadInParallel(KeyStore& store, const std::vector<Subkey>& subkeys, unsigned readers,
                    const std::function<void(UninstallEntry&&)>& deliver) {
    const std::size_t blocks = (subkeys.size() + kBlockSize - 1) / kBlockSize;
    std::vector<std::vector<UninstallEntry>> read(blocks);
    std::vector<bool> done(blocks, false);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextBlock = 0;  // the next block a reader takes
    std::size_t handedOn = 0;   // blocks handed on so far
    bool stop = false;
    std::exception_ptr failure;

    const auto readBlocks = [&] {
        for (;;) {
            std::size_t block = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] {
                    return stop || nextBlock >= blocks || nextBlock < handedOn + kBlocksAhead;
                });
                if (stop || nextBlock >= blocks) return;
                block = nextBlock++;
            }
            std::vector<UninstallEntry> entries;
            try {
                const std::size_t end = std::min(subkeys.size(), (block + 1) * kBlockSize);
                for (std::size_t i = block * kBlockSize; i < end; ++i)
                    entries.push_back(Read(store, subkeys[i]));
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure) failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            read[block] = std::move(entries);
            done[block] = true;
            changed.notify_all();
        }
    };

    // Every reading thread is stopped and joined on every way out, also when
    // handing an entry on fails.
    std::vector<std::thread> threads;
    const auto stopAndJoin = [&] {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& thread : threads) thread.join();
        threads.clear();
    };
    try {
        for (unsigned i = 0; i < readers; ++i) threads.emplace_back(readBlocks);
        for (std::size_t block = 0; block < blocks; ++block) {
            std::vector<UninstallEntry> entries;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return done[block] || failure; });
                if (!done[block]) break;
                entries = std::move(read[block]);
                handedOn = block + 1;
            }
            changed.notify_all();
            for (UninstallEntry& entry : entries) deliver(std::move(entry));
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    stopAndJoin();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void ReadRegistrations(KeyStore& store, const std::vector<UninstallSource>& sources,
                       const RegistrationObserver& observer, unsigned readers) {
    std::vector<OpenedSource> opened;
    for (const UninstallSource& source : sources) {
        OpenedKey branch(store, source.root, kUninstallBranchName, source.view);
        if (!branch) continue;
        std::vector<KeyName> names;
        EnumerateSubkeys(store, branch.Get(), [&names](const KeyName& name) {
            if (IsAddressableKeyName(name)) names.push_back(name);
            return true;
        });
        opened.push_back({source, std::move(branch), std::move(names)});
    }
    std::vector<Subkey> subkeys;
    for (const OpenedSource& source : opened)
        for (const KeyName& name : source.names) subkeys.push_back({&source, &name});
    if (observer.onTotal) observer.onTotal(subkeys.size());

    std::size_t done = 0;
    const auto deliver = [&](UninstallEntry&& entry) {
        ++done;
        if (observer.onEntry) observer.onEntry(std::move(entry), done);
    };
    if (readers <= 1 || subkeys.size() <= kBlockSize) {
        for (const Subkey& subkey : subkeys) deliver(Read(store, subkey));
        return;
    }
    ReadInParallel(store, subkeys, readers, deliver);
}

std::optional<UninstallEntry> ReadRegistration(KeyStore& store, const UninstallSource& source,
                                               const KeyName& name, std::size_t longestText) {
    const OpenedKey branch(store, source.root, kUninstallBranchName, source.view);
    if (!branch || !IsAddressableKeyName(name) ||
        !KeyExists(store, branch.Get(), name, source.view))
        return std::nullopt;
    return ReadUninstallEntry(store, branch.Get(), source, name, longestText);
}
