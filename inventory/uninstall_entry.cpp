#include "inventory/uninstall_entry.h"

#include <cstring>

#include "registry/key_walk.h"
#include "text/code_page.h"

namespace {
bool IsNumberValue(const std::string& name) {
    for (const char* number : kNumberValues)
        if (name == number) return true;
    return false;
}
}  // namespace

UninstallEntry ReadUninstallEntry(KeyStore& store, KeyStore::Key branch,
                                  const UninstallSource& source, const KeyName& name) {
    UninstallEntry entry;
    entry.source = source;
    entry.keyName = name;
    entry.keyPath = std::string(kUninstallBranch) + "\\" + AnsiFromUtf16(name);
    WalkOptions options;
    options.acceptedTypes = {kRegSz, kRegExpandSz, kRegDword};
    WalkKeyValues(
        store, branch, name, source.view, entry.keyPath, options,
        [&entry](const std::string&, const char* valueName, std::uint32_t nameLength,
                 std::uint32_t type, const std::uint8_t* data, std::uint32_t dataLength) {
            if (type == kRegDword) {
                const std::string key(valueName, nameLength);
                if (dataLength == sizeof(std::uint32_t) && IsNumberValue(key)) {
                    std::uint32_t number = 0;
                    std::memcpy(&number, data, sizeof number);  // little-endian, as stored
                    entry.numbers[key] = number;
                }
                return true;
            }
            // The text ends at its first zero, never beyond the data read.
            const char* text = reinterpret_cast<const char*>(data);
            const void* zero = std::memchr(text, '\0', dataLength);
            const std::size_t length = zero ? static_cast<const char*>(zero) - text : dataLength;
            const std::string key(valueName, nameLength);
            entry.values[key] = std::string(text, length);
            if (type == kRegExpandSz)
                entry.expandableValues.insert(key);
            else
                entry.expandableValues.erase(key);
            return true;
        },
        nullptr);
    return entry;
}

std::optional<std::uint32_t> NumberOf(const UninstallEntry& entry, const std::string& name) {
    const auto found = entry.numbers.find(name);
    if (found == entry.numbers.end()) return std::nullopt;
    return found->second;
}

bool IsListable(const UninstallEntry& entry) {
    return entry.values.count("DisplayName") && entry.values.count("UninstallString");
}

const std::string& ValueOf(const UninstallEntry& entry, const std::string& name) {
    static const std::string kNone;
    const auto found = entry.values.find(name);
    return found == entry.values.end() ? kNone : found->second;
}
