#include "registry/key_reading.h"

#include <algorithm>
#include <vector>

namespace {

// Value names may hold up to 16,383 characters, two bytes each in a
// double-byte code page; data has no practical limit but memory.
constexpr std::uint32_t kMinimumBufferSize = 512;
constexpr std::uint32_t kLongestValueNameBytes = 2 * 16383 + 1;
// Room beyond the data for the terminator the system adds to a string stored
// without one (two bytes for a wide one).
constexpr std::uint32_t kTerminatorRoom = 2;
// A value that keeps growing while it is read is given up after this many tries.
constexpr int kReadAttempts = 4;

}  // namespace

bool KeyExists(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view) {
    return static_cast<bool>(OpenedKey(store, parent, path, view));
}

void EnumerateSubkeys(KeyStore& store, KeyStore::Key key, const SubkeyNameVisitor& visit) {
    KeyName name;
    for (std::uint32_t index = 0;; ++index) {
        const RegistryStatus status = store.EnumKey(key, index, name);
        if (status == kRegistryMoreData) continue;
        if (status != kRegistryOk || !visit(name)) return;
    }
}

// The buffers are sized from what the key reports, and enlarged whenever a
// value turns out larger.
void ReadKeyValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                   const ValueVisitor& onValue, std::uint32_t largestValue) {
    const OpenedKey key(store, parent, path, view);
    if (!key) return;
    KeyStore::KeyInfo info;
    store.QueryInfo(key.Get(), info);
    std::vector<char> name(std::max(2 * info.longestValueName + 1, kMinimumBufferSize));
    std::vector<std::uint8_t> data(std::max(
        std::min(info.longestValueData, largestValue) + kTerminatorRoom, kMinimumBufferSize));

    // As many values as the key reported; one added since is not waited for.
    for (std::uint32_t index = 0; index < info.values; ++index) {
        RegistryStatus status = kRegistryMoreData;
        std::uint32_t nameLength = 0, type = 0, dataLength = 0;
        bool tooLarge = false;
        for (int attempt = 0; attempt < kReadAttempts && status == kRegistryMoreData; ++attempt) {
            nameLength = static_cast<std::uint32_t>(name.size());
            dataLength = static_cast<std::uint32_t>(data.size());
            // A value too large to read is asked only for its name and size.
            status = store.EnumValue(key.Get(), index, name.data(), nameLength, type,
                                     tooLarge ? nullptr : data.data(), dataLength);
            if (status != kRegistryMoreData) break;
            // The data's size comes back; a name too long for its buffer does not say how long
            // it is, so that buffer doubles up to the longest name there can be.
            if (dataLength > data.size()) {
                tooLarge = dataLength > largestValue;
                if (!tooLarge) data.resize(dataLength + kTerminatorRoom);
            } else if (name.size() < kLongestValueNameBytes) {
                name.resize(std::min<std::size_t>(2 * name.size(), kLongestValueNameBytes));
            }
        }
        if (status == kRegistryMoreData) continue;  // it would not hold still: passed over
        if (status != kRegistryOk) return;          // the key lost values meanwhile
        nameLength = std::min<std::uint32_t>(nameLength, static_cast<std::uint32_t>(name.size()));
        // The buffer's room for a terminator may take one a little larger.
        tooLarge = tooLarge || dataLength > largestValue;
        if (tooLarge) {
            onValue(std::string_view(name.data(), nameLength), type, {}, dataLength);
            continue;
        }
        dataLength = std::min<std::uint32_t>(dataLength, static_cast<std::uint32_t>(data.size()));
        onValue(std::string_view(name.data(), nameLength), type,
                std::string_view(reinterpret_cast<const char*>(data.data()), dataLength),
                dataLength);
    }
}

void ReadNamedValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                     const std::vector<std::string>& names, const ValueVisitor& onValue,
                     std::uint32_t largestValue) {
    const OpenedKey key(store, parent, path, view);
    if (!key) return;
    std::vector<std::uint8_t> data(kMinimumBufferSize);
    for (const std::string& name : names) {
        RegistryStatus status = kRegistryMoreData;
        std::uint32_t type = 0, dataLength = 0;
        bool tooLarge = false;
        for (int attempt = 0; attempt < kReadAttempts && status == kRegistryMoreData; ++attempt) {
            dataLength = static_cast<std::uint32_t>(data.size());
            status = store.QueryValue(key.Get(), name.c_str(), type,
                                      tooLarge ? nullptr : data.data(), dataLength);
            if (status != kRegistryMoreData) break;
            tooLarge = dataLength > largestValue;
            if (!tooLarge) data.resize(dataLength + kTerminatorRoom);
        }
        if (status != kRegistryOk) continue;  // missing, or it would not hold still
        tooLarge = tooLarge || dataLength > largestValue;
        if (tooLarge) {
            onValue(name, type, {}, dataLength);
            continue;
        }
        dataLength = std::min<std::uint32_t>(dataLength, static_cast<std::uint32_t>(data.size()));
        onValue(name, type,
                std::string_view(reinterpret_cast<const char*>(data.data()), dataLength),
                dataLength);
    }
}
