#include "registry/key_walk.h"

#include <algorithm>

#include "text/ansi_case.h"
#include "text/code_page.h"

namespace {

// Value names may hold up to 16,383 characters, two bytes each in a
// double-byte code page; data has no practical limit but memory.
constexpr std::uint32_t kMinimumBufferSize = 512;
constexpr std::uint32_t kLongestValueNameBytes = 2 * 16383 + 1;
// A value that keeps growing while it is read is given up after this many tries.
constexpr int kReadAttempts = 4;

bool IsExcluded(const std::string& keyPath, const std::vector<std::string>& exclusions) {
    const std::string lowered = ToLowerAnsi(keyPath);
    return std::any_of(exclusions.begin(), exclusions.end(), [&](const std::string& exclusion) {
        return lowered.find(ToLowerAnsi(exclusion)) != std::string::npos;
    });
}

bool IsAccepted(std::uint32_t type, const std::vector<std::uint32_t>& accepted) {
    return accepted.empty() || std::find(accepted.begin(), accepted.end(), type) != accepted.end();
}

// Reads every value of the key with buffers sized from what the key reports,
// enlarged whenever a value turns out larger.
bool VisitValues(KeyStore& store, KeyStore::Key key, const std::string& keyPath,
                 const WalkOptions& options, const ValueVisitor& onValue) {
    KeyStore::KeyInfo info;
    store.QueryInfo(key, info);
    std::vector<char> name(std::max(2 * info.longestValueName + 1, kMinimumBufferSize));
    std::vector<std::uint8_t> data(std::max(info.longestValueData + 2, kMinimumBufferSize));

    // As many values as the key reported; one added since is not waited for.
    for (std::uint32_t index = 0; index < info.values; ++index) {
        RegistryStatus status = kRegistryMoreData;
        std::uint32_t nameLength = 0, type = 0, dataLength = 0;
        for (int attempt = 0; attempt < kReadAttempts && status == kRegistryMoreData; ++attempt) {
            nameLength = static_cast<std::uint32_t>(name.size());
            dataLength = static_cast<std::uint32_t>(data.size());
            status =
                store.EnumValue(key, index, name.data(), nameLength, type, data.data(), dataLength);
            if (status != kRegistryMoreData) break;
            // The data's size comes back; a name too long for its buffer does not say how long
            // it is, so that buffer doubles up to the longest name there can be.
            if (dataLength > data.size())
                data.resize(dataLength + 2);
            else if (name.size() < kLongestValueNameBytes)
                name.resize(std::min<std::size_t>(2 * name.size(), kLongestValueNameBytes));
        }
        if (status == kRegistryMoreData) continue;  // it would not hold still: passed over
        if (status != kRegistryOk) return true;     // the key lost values meanwhile
        if (!onValue || !IsAccepted(type, options.acceptedTypes)) continue;
        nameLength = std::min<std::uint32_t>(nameLength, static_cast<std::uint32_t>(name.size()));
        dataLength = std::min<std::uint32_t>(dataLength, static_cast<std::uint32_t>(data.size()));
        if (!onValue(keyPath, name.data(), nameLength, type, data.data(), dataLength)) return false;
    }
    return true;
}

bool Walk(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
          const std::string& keyPath, const WalkOptions& options, const ValueVisitor& onValue,
          const SubkeyVisitor& onSubkey, std::size_t depth) {
    if (IsExcluded(keyPath, options.exclusions)) return true;
    const OpenedKey key(store, parent, path, view);
    if (!key) return true;
    if (!VisitValues(store, key.Get(), keyPath, options, onValue)) return false;
    if (!onSubkey && !options.recurse) return true;

    // The names first: visitors may change the key's subkeys.
    std::vector<KeyName> names;
    EnumerateSubkeys(store, key.Get(), [&](const KeyName& name) {
        if (IsAddressableKeyName(name)) names.push_back(name);
        return true;
    });
    for (const KeyName& name : names) {
        const std::string subkeyPath =
            keyPath.empty() ? AnsiFromUtf16(name) : keyPath + "\\" + AnsiFromUtf16(name);
        if (onSubkey && !onSubkey(subkeyPath, name)) return false;
        if (options.recurse && depth < kDeepestKeyNesting &&
            !Walk(store, key.Get(), name, view, subkeyPath, options, onValue, onSubkey, depth + 1))
            return false;
    }
    return true;
}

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

bool WalkKeyValues(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
                   const std::string& keyPath, const WalkOptions& options,
                   const ValueVisitor& onValue, const SubkeyVisitor& onSubkey) {
    return Walk(store, parent, path, view, keyPath, options, onValue, onSubkey, 0);
}
