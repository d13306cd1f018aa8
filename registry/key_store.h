#pragma once
// The operations the program needs of a registry, so that the logic above
// them runs over the Windows registry and over an in-memory store alike.
//
// Keys are addressed relative to an open key (or a root) by their exact
// UTF-16 names, as the registry holds them: the code page's rendering of a
// name may be ambiguous ("App?" stands for every name it cannot spell) or cut
// short (a name holding a zero), and must never decide which key is used.

#include <cstdint>
#include <string>

#include "registry/registry_path.h"

using KeyName = std::u16string;

// Status codes as the platform gives them: 0 is success.
using RegistryStatus = long;
constexpr RegistryStatus kRegistryOk = 0;
constexpr RegistryStatus kRegistryNotFound = 2;
constexpr RegistryStatus kRegistryAccessDenied = 5;
constexpr RegistryStatus kRegistryInvalidName = 123;
constexpr RegistryStatus kRegistryMoreData = 234;
constexpr RegistryStatus kRegistryNoMoreItems = 259;

constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegLink = 6;
constexpr std::uint32_t kRegMultiSz = 7;

// Which of the two registry views of a 64-bit system a key is opened in. A
// 32-bit program under WOW64 sees the 32-bit view by default; on a 32-bit
// system there is only one view and the flags mean nothing.
enum class RegistryView : std::uint8_t { kDefault, k32, k64 };

// Subkey names hold up to 255 characters.
constexpr std::size_t kLongestKeyName = 255;

class KeyStore {
public:
    // An open key, or a root key by its predefined value.
    using Key = std::uintptr_t;

    struct KeyInfo {
        std::uint32_t subkeys = 0;
        std::uint32_t values = 0;
        std::uint32_t longestSubkeyName = 0;  // characters
        std::uint32_t longestValueName = 0;   // characters
        std::uint32_t longestValueData = 0;   // bytes
    };

    // kRead follows registry links and may read names and values; kDelete
    // opens the key itself even when it is a link, to list and delete it.
    enum class Access : std::uint8_t { kRead, kDelete };

    virtual ~KeyStore() = default;

    // Opens `path` (one name, or names joined by backslashes) below `parent`.
    virtual RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view,
                                   Access access, Key& key) = 0;
    virtual void CloseKey(Key key) = 0;
    virtual RegistryStatus QueryInfo(Key key, KeyInfo& info) = 0;
    // The subkey name at `index` exactly as the registry reports it, its
    // length included (a name may hold zeros). kRegistryMoreData for a name
    // longer than any legal one; kRegistryNoMoreItems past the last.
    virtual RegistryStatus EnumKey(Key key, std::uint32_t index, KeyName& name) = 0;
    // The value at `index`: its name (in the code page, zero-terminated) and
    // data. `nameSize` and `dataSize` give the buffer sizes in bytes and
    // return the lengths; kRegistryMoreData when a buffer is too small, with
    // the data size needed in `dataSize`. Without a data buffer (null) only
    // the name, the type and the data's size come back.
    virtual RegistryStatus EnumValue(Key key, std::uint32_t index, char* name,
                                     std::uint32_t& nameSize, std::uint32_t& type,
                                     std::uint8_t* data, std::uint32_t& dataSize) = 0;
    // The value named `name` (in the code page; the registry compares names
    // ignoring case): its type and data, with `dataSize` as for EnumValue.
    // kRegistryNotFound when the key has no such value.
    virtual RegistryStatus QueryValue(Key key, const char* name, std::uint32_t& type,
                                      std::uint8_t* data, std::uint32_t& dataSize) = 0;
    // Deletes the key, which was opened for deletion and has no subkeys left.
    virtual RegistryStatus DeleteKey(Key key) = 0;
};

// A key opened by a store, closed when the object goes.
class OpenedKey {
public:
    OpenedKey(KeyStore& store, KeyStore::Key parent, const KeyName& path, RegistryView view,
              KeyStore::Access access = KeyStore::Access::kRead)
        : store_(&store) {
        status_ = store.OpenKey(parent, path, view, access, key_);
    }
    ~OpenedKey() {
        if (status_ == kRegistryOk) store_->CloseKey(key_);
    }
    OpenedKey(OpenedKey&& other) noexcept
        : store_(other.store_), key_(other.key_), status_(other.status_) {
        other.status_ = kRegistryNotFound;
    }
    OpenedKey& operator=(OpenedKey&&) = delete;
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    explicit operator bool() const { return status_ == kRegistryOk; }
    RegistryStatus Status() const { return status_; }
    KeyStore::Key Get() const { return key_; }

private:
    KeyStore* store_;
    KeyStore::Key key_ = 0;
    RegistryStatus status_;
};

// A name that can address exactly one subkey: not empty, not longer than a
// legal name, no backslash (which would make it a path) and no zero (which the
// platform's texts cannot carry).
inline bool IsAddressableKeyName(const KeyName& name) {
    return !name.empty() && name.size() <= kLongestKeyName && name.find(u'\\') == KeyName::npos &&
           name.find(u'\0') == KeyName::npos;
}
