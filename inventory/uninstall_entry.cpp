#include "inventory/uninstall_entry.h"

#include "registry/key_reading.h"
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
    ReadKeyValues(store, branch, name, source.view,
                  [&entry](std::string_view valueName, std::uint32_t type, std::string_view data) {
                      const std::string key(valueName);
                      if (type == kRegDword) {
                          if (data.size() == sizeof(std::uint32_t) && IsNumberValue(key)) {
                              std::uint32_t number = 0;
                              data.copy(reinterpret_cast<char*>(&number), sizeof number);
                              entry.numbers[key] = number;  // little-endian, as stored
                          }
                          return;
                      }
                      if (type != kRegSz && type != kRegExpandSz) return;
                      // The text ends at its first zero, never beyond the data read.
                      entry.values[key] = std::string(data.substr(0, data.find('\0')));
                      if (type == kRegExpandSz)
                          entry.expandableValues.insert(key);
                      else
                          entry.expandableValues.erase(key);
                  });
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
