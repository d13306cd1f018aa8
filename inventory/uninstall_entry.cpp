#include "inventory/uninstall_entry.h"

#include "registry/key_reading.h"
#include "text/code_page.h"

UninstallEntry ReadUninstallEntry(KeyStore& store, KeyStore::Key branch,
                                  const UninstallSource& source, const KeyName& name) {
    UninstallEntry entry;
    entry.source = source;
    entry.keyName = name;
    entry.keyPath = std::string(kUninstallBranch) + "\\" + AnsiFromUtf16(name);
    ReadKeyValues(store, branch, name, source.view,
                  [&entry](std::string_view valueName, std::uint32_t type, std::string_view data) {
                      if (type != kRegSz && type != kRegExpandSz) return;
                      // The text ends at its first zero, never beyond the data read.
                      const std::string key(valueName);
                      entry.values[key] = std::string(data.substr(0, data.find('\0')));
                      if (type == kRegExpandSz)
                          entry.expandableValues.insert(key);
                      else
                          entry.expandableValues.erase(key);
                  });
    return entry;
}

bool IsListable(const UninstallEntry& entry) {
    return entry.values.count("DisplayName") && entry.values.count("UninstallString");
}

const std::string& ValueOf(const UninstallEntry& entry, const std::string& name) {
    static const std::string kNone;
    const auto found = entry.values.find(name);
    return found == entry.values.end() ? kNone : found->second;
}
