#include "inventory/uninstall_entry.h"

#include <cstring>

#include "settings/ansi_case.h"

namespace {

constexpr char kBlankOrQuote[] = " \"";

std::string CommandPart(const UninstallEntry& entry) {
    const auto command = entry.values.find("UninstallString");
    if (command == entry.values.end()) return {};
    std::string text = ToLowerAnsi(TrimChars(command->second, kBlankOrQuote));
    // "c:\prog\un.exe /x" names c:\prog\un.exe.
    const auto exe = text.find(".exe ");
    if (exe != std::string::npos) text.erase(exe + 4);
    return text;
}

std::string IconPart(const UninstallEntry& entry) {
    const auto icon = entry.values.find("DisplayIcon");
    if (icon == entry.values.end()) return {};
    std::string text = ToLowerAnsi(TrimChars(icon->second, kBlankOrQuote));
    // "app.exe,0" and "app.ico,1" name icons inside a file; a comma before
    // the first ".exe" belongs to the path.
    const auto exe = text.find(".exe");
    const auto comma = text.rfind(',');
    if (comma != std::string::npos && (exe == std::string::npos || comma > exe))
        text.erase(comma);
    return text;
}

}  // namespace

UninstallEntry ReadUninstallEntry(KeyStore& store, const std::string& keyPath) {
    UninstallEntry entry;
    entry.keyPath = keyPath;
    WalkOptions options;
    options.acceptedTypes = {kRegSz, kRegExpandSz};
    WalkKeyValues(
        store, kLocalMachine, keyPath, options,
        [&entry](RootKey, const std::string&, const char* name, std::uint32_t nameLength,
                 std::uint32_t, const std::uint8_t* data, std::uint32_t dataLength) {
            const char* text = reinterpret_cast<const char*>(data);
            const void* zero = std::memchr(text, '\0', dataLength);
            const size_t length = zero ? static_cast<const char*>(zero) - text : dataLength;
            entry.values[std::string(name, nameLength)] = std::string(text, length);
            return true;
        },
        nullptr);
    return entry;
}

bool IsListable(const UninstallEntry& entry) {
    return entry.values.count("DisplayName") && entry.values.count("UninstallString");
}

std::string ResolveIconSource(const UninstallEntry& entry) {
    std::string icon = IconPart(entry);
    return icon.empty() ? CommandPart(entry) : icon;
}
