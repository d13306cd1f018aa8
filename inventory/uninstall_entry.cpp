/*
 * Reads one registration's values from the registry into an UninstallEntry and answers questions
 * about it. Each reader records the source and key name, then passes every value the registry
 * reports to Keep. Keep stores four-byte REG_DWORD values in RegistrationNumbers and REG_SZ or
 * REG_EXPAND_SZ texts in RegistrationValues, and drops every other type. RegistrationNumbers holds
 * one optional slot per name of kNumberValues, matched by exact, case-sensitive comparison.
 */
#include "inventory/uninstall_entry.h"

#include <algorithm>

#include "registry/key_reading.h"

void RegistrationNumbers::Set(std::string_view name, std::uint32_t value) {
    // A name outside kNumberValues matches no slot and is dropped; a repeated name overwrites the
    // earlier number.
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (name == kNumberValues[i]) numbers_[i] = value;
}

std::optional<std::uint32_t> RegistrationNumbers::Find(std::string_view name) const {
    // A known name that was never read gives an empty optional, the same as an unknown name.
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (name == kNumberValues[i]) return numbers_[i];
    return std::nullopt;
}

namespace {

// Keeps one value read from the registry in the entry: a number of
// kNumberValues, or a text.
void Keep(UninstallEntry& entry, std::size_t longestText, std::string_view valueName,
          std::uint32_t type, std::string_view data, std::uint32_t storedSize) {
    if (type == kRegDword) {
        std::uint32_t number = 0;
        // Data of any other size, including the empty data of a value too large to read, is
        // ignored rather than padded or cut.
        if (data.size() != sizeof number) return;
        data.copy(reinterpret_cast<char*>(&number), sizeof number);
        entry.numbers.Set(valueName, number);  // little-endian, as stored
        return;
    }
    if (type != kRegSz && type != kRegExpandSz) return;
    // The text ends at its first zero, never beyond the data read.
    const std::string_view text = data.substr(0, data.find('\0'));
    // Cut: longer than kept, or too large to be read at all.
    const bool cut = text.size() > longestText || storedSize > data.size();
    // For longestText 10, a 25-character text keeps its first 10 characters with cut set; a value
    // over the reader's limit arrives with empty data and a larger storedSize, so it is kept empty
    // and cut.
    entry.values.Set(valueName, text.substr(0, longestText), type == kRegExpandSz, cut);
}

// Reads the values of `path` below `parent` into an entry for the key `name`.
UninstallEntry ReadEntry(KeyStore& store, KeyStore::Key parent, const KeyName& path,
                         const UninstallSource& source, const KeyName& name,
                         std::size_t longestText) {
    UninstallEntry entry;
    entry.source = source;
    entry.keyName = name;
    ReadKeyValues(store, parent, path, source.view,
                  [&entry, longestText](std::string_view valueName, std::uint32_t type,
                                        std::string_view data, std::uint32_t storedSize) {
                      Keep(entry, longestText, valueName, type, data, storedSize);
                  });
    entry.values.Compact();
    return entry;
}

}  // namespace

UninstallEntry ReadUninstallEntry(KeyStore& store, KeyStore::Key branch,
                                  const UninstallSource& source, const KeyName& name,
                                  std::size_t longestText) {
    // The path below the branch is the key's own name, so `name` both opens the subkey and is
    // recorded as keyName.
    return ReadEntry(store, branch, name, source, name, longestText);
}

UninstallEntry ReadUninstallEntryValues(KeyStore& store, KeyStore::Key branch,
                                        const UninstallSource& source, const KeyName& name,
                                        const std::vector<std::string>& valueNames,
                                        std::size_t longestText) {
    UninstallEntry entry;
    entry.source = source;
    entry.keyName = name;
    // Values not named in `valueNames` are never read, so the entry is marked as not whole.
    entry.whole = false;
    ReadNamedValues(store, branch, name, source.view, valueNames,
                    [&entry, longestText](std::string_view valueName, std::uint32_t type,
                                          std::string_view data, std::uint32_t storedSize) {
                        Keep(entry, longestText, valueName, type, data, storedSize);
                    });
    entry.values.Compact();
    return entry;
}

UninstallEntry ReadOpenUninstallEntry(KeyStore& store, KeyStore::Key key,
                                      const UninstallSource& source, const KeyName& name,
                                      std::size_t longestText) {
    // The empty path makes ReadEntry read `key` itself; `name` is only recorded, never opened.
    return ReadEntry(store, key, KeyName(), source, name, longestText);
}

std::optional<std::uint32_t> NumberOf(const UninstallEntry& entry, std::string_view name) {
    return entry.numbers.Find(name);
}

bool IsListable(const UninstallEntry& entry) {
    // An entry from ReadUninstallEntryValues has these names only if they were asked for.
    return entry.values.Has("DisplayName") && entry.values.Has("UninstallString");
}

std::string ValueOf(const UninstallEntry& entry, std::string_view name) {
    // A missing value gives an empty string, which cannot be told apart from a value stored empty.
    return std::string(entry.values.Find(name).value_or(std::string_view()));
}
