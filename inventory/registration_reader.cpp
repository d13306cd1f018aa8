#include "inventory/registration_reader.h"

#include <atomic>
#include <condition_variable>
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

// Reading threads take blocks of this many subkeys in turn.
constexpr std::size_t kBlockSize = 32;

// Reads the subkeys on `readers` threads at once and hands the entries to
// `deliver` on the calling thread, in order, each block as soon as it and
// every block before it have been read.
void ReadInParallel(KeyStore& store, const std::vector<Subkey>& subkeys, unsigned readers,
                    const std::function<void(UninstallEntry&&)>& deliver) {
    const std::size_t blocks = (subkeys.size() + kBlockSize - 1) / kBlockSize;
    std::vector<std::vector<UninstallEntry>> read(blocks);
    std::vector<bool> done(blocks, false);
    std::mutex mutex;
    std::condition_variable blockRead;
    std::atomic<std::size_t> nextBlock{0};

    auto readBlocks = [&] {
        for (std::size_t block = nextBlock++; block < blocks; block = nextBlock++) {
            std::vector<UninstallEntry> entries;
            const std::size_t end = std::min(subkeys.size(), (block + 1) * kBlockSize);
            for (std::size_t i = block * kBlockSize; i < end; ++i)
                entries.push_back(Read(store, subkeys[i]));
            const std::lock_guard<std::mutex> lock(mutex);
            read[block] = std::move(entries);
            done[block] = true;
            blockRead.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < readers; ++i) threads.emplace_back(readBlocks);

    for (std::size_t block = 0; block < blocks; ++block) {
        std::vector<UninstallEntry> entries;
        {
            std::unique_lock<std::mutex> lock(mutex);
            blockRead.wait(lock, [&] { return done[block]; });
            entries = std::move(read[block]);
        }
        for (UninstallEntry& entry : entries) deliver(std::move(entry));
    }
    for (std::thread& thread : threads) thread.join();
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
