/*
 * Deletes and walks registry keys through the KeyStore interface, so the same routines serve the
 * system registry or any other store. OpenedKey pairs each Open with a Close. EnumerateSubkeys
 * lists one level of subkey names. WalkKeyValues visits a key's values, then each subkey,
 * recursing when asked and stopping as soon as a visitor returns false.
 */
#include "actions/registry.h"

#include <algorithm>

#include "settings/ansi_case.h"

namespace {

// Closes the key it holds on every return.
class OpenedKey {
public:
    OpenedKey(KeyStore& store, RootKey root, const std::string& path) : store_(store) {
        opened_ = store.Open(root, path, key_) == kRegistryOk;
    }
    ~OpenedKey() {
        if (opened_) store_.Close(key_);
    }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    explicit operator bool() const { return opened_; }
    KeyStore::Key get() const { return key_; }

private:
    KeyStore& store_;
    KeyStore::Key key_ = 0;
    bool opened_ = false;
};

// Smallest size of the walk's buffers, whatever the key reports.
constexpr std::uint32_t kMinimumBufferSize = 256;

// Case-insensitive substring test. The exclusion "microsoft" skips "SOFTWARE\Microsoft\X", and
// with it everything below that key.
bool IsExcluded(const std::string& keyPath, const std::vector<std::string>& exclusions) {
    const std::string lowered = ToLowerAnsi(keyPath);
    return std::any_of(exclusions.begin(), exclusions.end(), [&](const std::string& exclusion) {
        return lowered.find(ToLowerAnsi(exclusion)) != std::string::npos;
    });
}

}  // namespace

bool DeleteRegistryKey(KeyStore& store, const std::string& registryPath) {
    RootKey root = kNoRoot;
    std::string subkey;
    if (!SplitRegistryPath(registryPath, root, subkey)) return false;
    // An empty subkey would name the root itself: never delete below a root.
    if (subkey.empty()) return false;
    return store.DeleteTree(root, subkey) == kRegistryOk;
}

void EnumerateSubkeys(KeyStore& store, RootKey root, const std::string& keyPath,
                      const SubkeyVisitor& visit) {
    const std::string path = TrimChars(keyPath, " \\");
    OpenedKey key(store, root, path);
    if (!key) return;
    // The index rises until EnumKey reports anything but success. That ends the list past the last
    // subkey, and also ends it on any other error.
    for (std::uint32_t index = 0;; ++index) {
        char name[kKeyNameBufferSize] = {};
        if (store.EnumKey(key.get(), index, name, kKeyNameBufferSize) != kRegistryOk) return;
        if (!visit(root, path, name)) return;
    }
}

bool WalkKeyValues(KeyStore& store, RootKey root, const std::string& keyPath,
                   const WalkOptions& options, const ValueVisitor& onValue,
                   const SubkeyVisitor& onSubkey) {
    // Only backslashes are trimmed here, unlike EnumerateSubkeys, which also trims spaces.
    const std::string path = TrimChars(keyPath, "\\");
    // Excluded and unopenable keys return true, so the walk goes on past them.
    if (IsExcluded(path, options.exclusions)) return true;
    OpenedKey key(store, root, path);
    if (!key) return true;

    KeyStore::KeyInfo info;
    // The status is not checked. If the query fails, info keeps its zeros and every buffer gets
    // the minimum size.
    store.QueryInfo(key.get(), info);
    // One extra for the terminator, never below 256: a longest value name of 300 gives 301, one of
    // 10 gives 256.
    auto bufferSize = [](std::uint32_t longest) {
        return std::max<std::uint32_t>(longest + 1, kMinimumBufferSize);
    };
    std::vector<char> valueName(bufferSize(info.longestValueName));
    std::vector<std::uint8_t> valueData(bufferSize(info.longestValueData));
    std::vector<char> subkeyName(bufferSize(info.longestSubkeyName));

    const auto& accepted = options.acceptedTypes;
    for (std::uint32_t index = 0;; ++index) {
        // Reset each round because EnumValue overwrites them with the lengths it read.
        auto nameLength = static_cast<std::uint32_t>(valueName.size());
        auto dataLength = static_cast<std::uint32_t>(valueData.size());
        std::uint32_t type = 0;
        // Any status other than success ends the value loop; the subkeys are still walked.
        if (store.EnumValue(key.get(), index, valueName.data(), nameLength, type,
                            valueData.data(), dataLength) != kRegistryOk)
            break;
        if (!onValue) continue;
        // An empty accepted list lets every type through; otherwise the value's type must appear
        // in it.
        if (!accepted.empty() && std::find(accepted.begin(), accepted.end(), type) == accepted.end())
            continue;
        if (!onValue(root, path, valueName.data(), nameLength, type, valueData.data(), dataLength))
            return false;
    }

    for (std::uint32_t index = 0;; ++index) {
        if (store.EnumKey(key.get(), index, subkeyName.data(),
                          static_cast<std::uint32_t>(subkeyName.size())) != kRegistryOk)
            break;
        const std::string name = subkeyName.data();
        // A walk from an empty path gives bare subkey names, with no leading backslash.
        const std::string subkeyPath = path.empty() ? name : path + "\\" + name;
        // onSubkey sees each subkey before its contents are walked. A false from it, or from any
        // deeper level, stops the whole walk.
        if (onSubkey && !onSubkey(root, subkeyPath, name)) return false;
        if (options.recurse &&
            !WalkKeyValues(store, root, subkeyPath, options, onValue, onSubkey))
            return false;
    }
    return true;
}
