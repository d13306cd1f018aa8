#include "inventory/registration_reader.h"

#include <algorithm>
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

using SubkeyReader = std::function<UninstallEntry(const Subkey& subkey)>;

// Reads a subkey whole, or only the named values.
SubkeyReader ReaderOf(KeyStore& store, const std::vector<std::string>& onlyValues) {
    return [&store, &onlyValues](const Subkey& subkey) {
        const KeyStore::Key branch = subkey.source->branch.Get();
        if (onlyValues.empty())
            return ReadUninstallEntry(store, branch, subkey.source->source, *subkey.name);
        return ReadUninstallEntryValues(store, branch, subkey.source->source, *subkey.name,
                                        onlyValues);
    };
}

// Hands each entry on, in order, until the observer says stop.
void ReadSubkeys(const std::vector<Subkey>& subkeys, const SubkeyReader& read,
                 const RegistrationObserver& observer, unsigned readers);

// Reading threads take blocks of this many subkeys in turn, and read at most
// this many blocks ahead of the one handed on last: however slowly the
// entries are taken, the memory they wait in stays bounded.
constexpr std::size_t kBlockSize = 32;
constexpr std::size_t kBlocksAhead = 8;

// Reads the subkeys on `readers` threads at once and hands the entries to
// `deliver` on the calling thread, in order, each block as soon as it and
// every block before it have been read, until it returns false. A failure on
// a reading thread (no memory, say) ends the reading and is raised again
// here, once every thread has ended.
void ReadInParallel(const std::vector<Subkey>& subkeys, const SubkeyReader& readSubkey,
                    unsigned readers, const std::function<bool(UninstallEntry&&)>& deliver) {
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
                    entries.push_back(readSubkey(subkeys[i]));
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
            bool goOn = true;
            for (UninstallEntry& entry : entries)
                if (!(goOn = deliver(std::move(entry)))) break;
            if (!goOn) break;
        }
    } catch (...) {
        stopAndJoin();
        throw;
    }
    stopAndJoin();
    if (failure) std::rethrow_exception(failure);
}

void ReadSubkeys(const std::vector<Subkey>& subkeys, const SubkeyReader& read,
                 const RegistrationObserver& observer, unsigned readers) {
    if (observer.onTotal) observer.onTotal(subkeys.size());
    std::size_t done = 0;
    const auto deliver = [&](UninstallEntry&& entry) {
        if (observer.stopped && observer.stopped()) return false;
        ++done;
        if (observer.onEntry) observer.onEntry(std::move(entry), done);
        return true;
    };
    if (readers <= 1 || subkeys.size() <= kBlockSize) {
        for (const Subkey& subkey : subkeys)
            if (!deliver(read(subkey))) return;
        return;
    }
    ReadInParallel(subkeys, read, readers, deliver);
}

}  // namespace

void ReadRegistrations(KeyStore& store, const std::vector<UninstallSource>& sources,
                       const RegistrationObserver& observer, unsigned readers,
                       const std::vector<std::string>& onlyValues) {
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
    ReadSubkeys(subkeys, ReaderOf(store, onlyValues), observer, readers);
}

void ReadWholeRegistrations(KeyStore& store, const std::vector<RegistrationKey>& keys,
                            const RegistrationObserver& observer, unsigned readers) {
    // Each branch is opened once, however many of its keys are read.
    std::vector<OpenedSource> opened;
    std::vector<Subkey> subkeys;
    opened.reserve(keys.size());  // no reallocation: the subkeys point into it
    for (const RegistrationKey& key : keys) {
        auto at = std::find_if(opened.begin(), opened.end(), [&key](const OpenedSource& source) {
            return source.source == key.source;
        });
        if (at == opened.end()) {
            opened.push_back(
                {key.source,
                 OpenedKey(store, key.source.root, kUninstallBranchName, key.source.view),
                 {}});
            at = opened.end() - 1;
        }
        subkeys.push_back({&*at, &key.name});
    }
    static const std::vector<std::string> kEveryValue;
    const SubkeyReader readWhole = ReaderOf(store, kEveryValue);
    // A key that cannot be addressed, or whose branch is gone, reads as a key
    // without values.
    const SubkeyReader read = [&readWhole](const Subkey& subkey) {
        if (subkey.source->branch && IsAddressableKeyName(*subkey.name)) return readWhole(subkey);
        UninstallEntry entry;
        entry.source = subkey.source->source;
        entry.keyName = *subkey.name;
        return entry;
    };
    ReadSubkeys(subkeys, read, observer, readers);
}

std::optional<UninstallEntry> ReadRegistration(KeyStore& store, const UninstallSource& source,
                                               const KeyName& name, std::size_t longestText) {
    const OpenedKey branch(store, source.root, kUninstallBranchName, source.view);
    if (!branch || !IsAddressableKeyName(name) ||
        !KeyExists(store, branch.Get(), name, source.view))
        return std::nullopt;
    return ReadUninstallEntry(store, branch.Get(), source, name, longestText);
}
