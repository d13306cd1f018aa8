/*
 * Builds registry values and writes them into the Uninstall branch of a chosen source, which is a
 * root key plus a registry view, then lists that branch's subkeys back or empties it. Every writer
 * and reader opens the branch through OpenUninstallBranch, which creates it in the source's view
 * when it is missing. Subkeys are created with the same view's access flag, so the 32-bit and
 * 64-bit branches stay apart. A RegistryValue holds raw bytes, and WriteValues adds a terminator
 * only to REG_SZ and REG_EXPAND_SZ data. ClearUninstallBranch collects the subkey names before
 * deleting any of them, then removes values one at a time at index 0.
 */
#include "tests/support/uninstall_registrations.h"

#include "text/wide_text.h"

namespace rf = registry_fixture;

namespace {

// A value name holds at most 16,383 characters; one more for the terminator.
constexpr DWORD kValueNameCapacity = 16384;

// A failed query counts as not empty, so the result is true only when the query succeeds and both
// counts are zero.
bool HoldsNothing(HKEY key) {
    DWORD subkeys = 0, values = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

}  // namespace

const std::wstring& WideUninstallBranchPath() {
    // The array's last element is the literal's terminator, so end() - 1 leaves it out; each char
    // is widened by value, which spells this ASCII path exactly.
    static const std::wstring path(std::begin(kUninstallBranchPath),
                                   std::end(kUninstallBranchPath) - 1);
    return path;
}

const char* SourceName(Source source) {
    switch (source) {
        case Source::kMachine64: return "Machine64";
        case Source::kMachine32: return "Machine32";
        case Source::kUser: return "User";
    }
    // Reached only for a value outside the enum's three members.
    return "?";
}

std::vector<Source> SystemSources() {
    // The machine's 64-bit view is listed first, and only when rf::RunsUnderWow64 reports true.
    if (rf::RunsUnderWow64()) return {Source::kMachine64, Source::kMachine32, Source::kUser};
    return {Source::kMachine32, Source::kUser};
}

HKEY SourceRoot(Source source) {
    return source == Source::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

rf::View SourceView(Source source) {
    switch (source) {
        case Source::kMachine64: return rf::View::k64;
        case Source::kMachine32: return rf::View::k32;
        // The user's branch takes no view flag and falls through to kDefault.
        case Source::kUser: break;
    }
    return rf::View::kDefault;
}

RegistryValue StringValue(const std::string& name, const std::string& text) {
    return {name, REG_SZ, text};
}

RegistryValue ExpandValue(const std::string& name, const std::string& text) {
    return {name, REG_EXPAND_SZ, text};
}

RegistryValue DwordValue(const std::string& name, DWORD number) {
    // The four bytes of the DWORD in memory order; on x86 Windows, 1 becomes "\x01\0\0\0".
    return {name, REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

RegistryValue BinaryValue(const std::string& name, const std::string& bytes) {
    return {name, REG_BINARY, bytes};
}

RegistryValue MultiStringValue(const std::string& name, const std::vector<std::string>& texts) {
    std::string data;
    for (const std::string& text : texts) data += text + '\0';
    // Each string ends in its own zero and the whole block in one more: {"a", "bc"} gives
    // "a\0bc\0\0", and an empty list gives a single "\0".
    return {name, REG_MULTI_SZ, data + '\0'};
}

std::vector<RegistryValue> RegistrationValues(const std::string& displayName,
                                              const std::string& command,
                                              const std::vector<RegistryValue>& extra) {
    // These two come first, so an `extra` value with the same name is written later and replaces
    // them.
    std::vector<RegistryValue> values = {StringValue("DisplayName", displayName),
                                         StringValue("UninstallString", command)};
    values.insert(values.end(), extra.begin(), extra.end());
    return values;
}

UniqueRegKey OpenUninstallBranch(Source source) {
    UniqueRegKey branch;
    // Callers test the returned key for emptiness to detect a failed create.
    rf::CreateKey(SourceRoot(source), WideUninstallBranchPath(), SourceView(source), {}, &branch);
    return branch;
}

bool WriteValues(HKEY key, const std::vector<RegistryValue>& values) {
    for (const RegistryValue& value : values) {
        const bool text = value.type == REG_SZ || value.type == REG_EXPAND_SZ;
        // The terminator is counted in the size passed below, so "ab" is stored as 3 bytes;
        // multi-strings already carry their zeros.
        const std::string data = text ? value.data + '\0' : value.data;
        if (RegSetValueExA(key, value.name.c_str(), 0, value.type,
                           reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

bool WriteUninstallKey(const std::string& subkey, const std::vector<RegistryValue>& values,
                       Source source) {
    const UniqueRegKey branch = OpenUninstallBranch(source);
    HKEY created = nullptr;
    if (!branch || RegCreateKeyExA(branch.get(), subkey.c_str(), 0, nullptr, 0,
                                   KEY_ALL_ACCESS | rf::ViewAccess(SourceView(source)), nullptr,
                                   &created, nullptr) != ERROR_SUCCESS)
        return false;
    // Owning `created` from here on closes it whether or not the writes succeed.
    const UniqueRegKey key(created);
    return WriteValues(key.get(), values);
}

bool WriteUninstallKey(const std::wstring& name, const std::vector<RegistryValue>& values,
                       Source source) {
    const UniqueRegKey branch = OpenUninstallBranch(source);
    UniqueRegKey key;
    return branch &&
           rf::CreateCountedSubkey(branch.get(), name, SourceView(source), &key) == ERROR_SUCCESS &&
           WriteValues(key.get(), values);
}

bool WriteRegistration(const std::string& subkey, const std::string& displayName,
                       const std::string& command, const std::vector<RegistryValue>& extra) {
    // Writes to the default source, the machine's 32-bit view.
    return WriteUninstallKey(subkey, RegistrationValues(displayName, command, extra));
}

std::vector<std::wstring> UninstallKeyNames(Source source) {
    std::vector<std::wstring> names;
    if (const UniqueRegKey branch = OpenUninstallBranch(source))
        rf::ListSubkeys(branch.get(), &names);
    return names;
}

std::vector<std::string> UninstallSubkeys(Source source) {
    std::vector<std::string> names;
    for (const std::wstring& name : UninstallKeyNames(source))
        names.push_back(AnsiFromWide(name.data(), name.size()));
    return names;
}

bool ClearUninstallBranch(Source source) {
    const UniqueRegKey branch = OpenUninstallBranch(source);
    if (!branch) return false;
    // Deleting while enumerating shifts the indices: the names first.
    std::vector<std::wstring> names;
    rf::ListSubkeys(branch.get(), &names);
    for (const std::wstring& name : names)
        rf::DeleteSubtree(branch.get(), name, SourceView(source));
    // 16384 characters fits the longest value name and its terminator.
    std::vector<wchar_t> valueName(kValueNameCapacity);
    for (;;) {
        // RegEnumValueW overwrites `length` with the name's length, so it is reset before each
        // call.
        DWORD length = kValueNameCapacity;
        // Index 0 every time, because each deletion moves the next value to the front. The loop
        // stops at the first enumeration or deletion failure, including running out of values.
        if (RegEnumValueW(branch.get(), 0, valueName.data(), &length, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS ||
            RegDeleteValueW(branch.get(), valueName.data()) != ERROR_SUCCESS)
            break;
    }
    // A value or subkey that could not be deleted shows up here and turns the result false.
    return HoldsNothing(branch.get());
}
