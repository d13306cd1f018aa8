/*
 * Builds and removes registry test fixtures named by exact UTF-16 text. Text paths go through the
 * Win32 Reg* calls, while single counted names, link opens and key deletion go through the native
 * key calls, with their NTSTATUS results turned into Win32 codes by FromStatus. Each opened or
 * created handle is placed in a UniqueRegKey at once, so early returns close it. Deletion opens
 * every level with OBJ_OPENLINK and walks an explicit stack of handles, so a link is removed
 * rather than followed. ScopedKeyTree pairs CreateKey at construction with DeleteKeyTree in Remove
 * or its destructor.
 */
#include "tests/support/registry_fixture.h"

#include <winternl.h>

#include <iomanip>
#include <tuple>
#include <utility>

// The native key calls: the only way to spell a key name by its length
// rather than up to its first NUL, and to open a link key as itself.
extern "C" {
NTSTATUS NTAPI NtCreateKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes,
                           ULONG titleIndex, PUNICODE_STRING className, ULONG options,
                           PULONG disposition);
NTSTATUS NTAPI NtOpenKey(PHANDLE key, ACCESS_MASK access, POBJECT_ATTRIBUTES attributes);
NTSTATUS NTAPI NtDeleteKey(HANDLE key);
NTSTATUS NTAPI NtQueryKey(HANDLE key, int informationClass, PVOID information, ULONG size,
                          PULONG resultSize);
ULONG NTAPI RtlNtStatusToDosError(NTSTATUS status);
}

namespace registry_fixture {
namespace {

constexpr wchar_t kLinkValueName[] = L"SymbolicLinkValue";
constexpr int kKeyNameInformation = 3;  // KEY_INFORMATION_CLASS: KeyNameInformation
// DELETE lets NtDeleteKey remove an opened level, and KEY_ENUMERATE_SUB_KEYS lets SubkeyAt look
// below it.
constexpr REGSAM kWalkAccess = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
// A key name holds at most 255 characters; one spare for a terminator.
constexpr DWORD kNameCapacity = 256;
// Value-name buffer size in characters, shared by both RegEnumValueW calls made for each index.
constexpr DWORD kValueNameCapacity = 16384;

// Negative NTSTATUS values are failures and are mapped to Win32 codes; every non-negative status,
// informational ones included, counts as ERROR_SUCCESS.
LONG FromStatus(NTSTATUS status) {
    return status >= 0 ? ERROR_SUCCESS : static_cast<LONG>(RtlNtStatusToDosError(status));
}

// The 0x7FFF limit keeps the byte count within USHORT: 0x7FFF characters give 0xFFFE bytes, while
// 0x8000 would give 0x10000 and wrap to 0.
bool IsSingleName(const std::wstring& name) {
    // A counted name's length is a byte count in 16 bits.
    return !name.empty() && name.find(L'\\') == std::wstring::npos && name.size() <= 0x7FFF;
}

// Borrows the string's storage without a copy or terminator, so `name` must stay alive and
// unchanged while the UNICODE_STRING is in use.
UNICODE_STRING CountedName(const std::wstring& name) {
    UNICODE_STRING counted;
    counted.Buffer = const_cast<wchar_t*>(name.data());
    counted.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    counted.MaximumLength = counted.Length;
    return counted;
}

std::vector<BYTE> BytesOf(const void* data, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
}

// Writes the values in order and stops at the first failure, leaving the earlier ones written.
LONG WriteValues(HKEY key, const std::vector<Value>& values) {
    for (const Value& value : values) {
        const LONG status =
            RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
}

// The subkey at `index` with its reported length; the text may hold NULs.
LONG SubkeyAt(HKEY key, DWORD index, std::wstring* name) {
    wchar_t buffer[kNameCapacity] = {};
    // Goes in as the buffer's capacity in characters; on success it comes back as the name's
    // length without its terminator.
    DWORD length = kNameCapacity;
    const LONG status =
        RegEnumKeyExW(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS) name->assign(buffer, length);
    return status;
}

// Appends to `values` without clearing it. Each index is read in two calls: the first asks only
// for type and data size, the second reads the data into a buffer of that size. A value that grows
// between the two calls makes the second call fail, and that failure is returned.
LONG ReadValues(HKEY key, std::vector<Value>* values) {
    std::vector<wchar_t> name(kValueNameCapacity);
    std::vector<BYTE> data;
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kValueNameCapacity;
        DWORD type = 0;
        DWORD size = 0;
        LONG status =
            RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, nullptr, &size);
        // The end of the enumeration is a success.
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        data.assign(size, 0);
        // The first call overwrote nameLength with the length it found, so the capacity is
        // restored.
        nameLength = kValueNameCapacity;
        status =
            RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (status != ERROR_SUCCESS) return status;
        // Keeps only the bytes the second call reports as written.
        data.resize(size);
        values->push_back({std::wstring(name.data(), nameLength), type, data});
    }
}

}  // namespace

// kDefault adds no flag, so the process's own view applies.
REGSAM ViewAccess(View view) {
    switch (view) {
        case View::k32: return KEY_WOW64_32KEY;
        case View::k64: return KEY_WOW64_64KEY;
        case View::kDefault: break;
    }
    return 0;
}

const char* ViewName(View view) {
    switch (view) {
        case View::k32: return "32-bit view";
        case View::k64: return "64-bit view";
        case View::kDefault: break;
    }
    return "default view";
}

// A failing IsWow64Process counts as not running under WOW64.
bool RunsUnderWow64() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

bool operator==(const Value& left, const Value& right) {
    return left.name == right.name && left.type == right.type && left.data == right.data;
}

// std::tie compares lexicographically, so the type only decides between equal names, and the data
// only between equal names and types.
bool operator<(const Value& left, const Value& right) {
    return std::tie(left.name, left.type, left.data) < std::tie(right.name, right.type, right.data);
}

// Name characters are printed as hexadecimal code units so NULs and invisible characters show, and
// std::dec is restored after each number.
void PrintTo(const Value& value, std::ostream* out) {
    *out << "{name of " << value.name.size() << " characters:";
    for (wchar_t c : value.name) *out << ' ' << std::hex << static_cast<unsigned>(c) << std::dec;
    *out << ", type " << value.type << ", data:";
    for (BYTE byte : value.data)
        *out << ' ' << std::hex << std::setw(2) << std::setfill('0') << unsigned{byte} << std::dec;
    *out << '}';
}

// The size includes the terminator: for L"ab" it is (2 + 1) * 2 = 6 bytes.
Value StringValue(const std::wstring& name, const std::wstring& text) {
    return {name, REG_SZ, BytesOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t))};
}

// The four bytes are copied in the process's own byte order.
Value DwordValue(const std::wstring& name, DWORD number) {
    return {name, REG_DWORD, BytesOf(&number, sizeof number)};
}

LONG CreateKey(HKEY root, const std::wstring& path, View view, const std::vector<Value>& values,
               UniqueRegKey* opened) {
    // c_str() would cut the path at its first NUL and silently address another key.
    if (path.find(L'\0') != std::wstring::npos) return ERROR_INVALID_PARAMETER;
    HKEY raw = nullptr;
    LONG status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS | ViewAccess(view), nullptr, &raw, nullptr);
    if (status != ERROR_SUCCESS) return status;
    UniqueRegKey key(raw);
    status = WriteValues(key.get(), values);
    // `opened` is filled only when every value was written; when a write fails, the key stays in
    // the registry but its handle closes here.
    if (status == ERROR_SUCCESS && opened) *opened = std::move(key);
    return status;
}

// `parent` is the root directory of the object attributes, so the counted name is resolved
// relative to it. Without `created`, the new handle closes on return.
LONG CreateCountedSubkey(HKEY parent, const std::wstring& name, View view, UniqueRegKey* created) {
    if (!IsSingleName(name)) return ERROR_INVALID_PARAMETER;
    UNICODE_STRING counted = CountedName(name);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &counted, OBJ_CASE_INSENSITIVE, parent, nullptr);
    HANDLE raw = nullptr;
    ULONG disposition = 0;
    const NTSTATUS status = NtCreateKey(&raw, KEY_ALL_ACCESS | ViewAccess(view), &attributes, 0,
                                        nullptr, REG_OPTION_NON_VOLATILE, &disposition);
    if (status < 0) return FromStatus(status);
    UniqueRegKey key(static_cast<HKEY>(raw));
    if (created) *created = std::move(key);
    return ERROR_SUCCESS;
}

// `opened` must be non-null, because it is written without a check.
LONG OpenCountedSubkey(HKEY parent, const std::wstring& name, REGSAM access, View view,
                       bool openLink, UniqueRegKey* opened) {
    if (!IsSingleName(name)) return ERROR_INVALID_PARAMETER;
    UNICODE_STRING counted = CountedName(name);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &counted,
                               OBJ_CASE_INSENSITIVE | (openLink ? OBJ_OPENLINK : 0), parent,
                               nullptr);
    HANDLE raw = nullptr;
    const NTSTATUS status = NtOpenKey(&raw, access | ViewAccess(view), &attributes);
    if (status < 0) return FromStatus(status);
    *opened = UniqueRegKey(static_cast<HKEY>(raw));
    return ERROR_SUCCESS;
}

// A depth of 0 creates nothing and succeeds. The NUL check is needed because RegCreateKeyExW takes
// the name as C text.
LONG CreateKeyChain(HKEY parent, const std::wstring& name, int depth, View view) {
    if (!IsSingleName(name) || name.find(L'\0') != std::wstring::npos || depth < 0)
        return ERROR_INVALID_PARAMETER;
    UniqueRegKey level;
    HKEY above = parent;
    for (int index = 0; index < depth; ++index) {
        HKEY raw = nullptr;
        const LONG status =
            RegCreateKeyExW(above, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_CREATE_SUB_KEY | ViewAccess(view), nullptr, &raw, nullptr);
        if (status != ERROR_SUCCESS) return status;
        // Assigning closes the previous level's handle, which the call above has already used;
        // only the newest level stays open.
        level = UniqueRegKey(raw);
        above = level.get();
    }
    return ERROR_SUCCESS;
}

// The buffer is made of ULONGs so the leading byte count is aligned, and it has room for that
// count plus 0x10000 bytes of name. The count is halved into characters: 40 bytes give 20
// characters.
LONG NativeKeyName(HKEY key, std::wstring* name) {
    // KEY_NAME_INFORMATION: a byte count, then the name without terminator.
    std::vector<ULONG> buffer(1 + 0x10000 / sizeof(ULONG));
    ULONG size = 0;
    const NTSTATUS status = NtQueryKey(key, kKeyNameInformation, buffer.data(),
                                       static_cast<ULONG>(buffer.size() * sizeof(ULONG)), &size);
    if (status < 0) return FromStatus(status);
    name->assign(reinterpret_cast<const wchar_t*>(buffer.data() + 1), buffer[0] / sizeof(wchar_t));
    return ERROR_SUCCESS;
}

// The target is stored in bytes without a terminator, so a 10-character target takes 20 bytes.
LONG CreateLinkKey(HKEY parent, const std::wstring& name, const std::wstring& nativeTarget,
                   View view) {
    if (!IsSingleName(name) || name.find(L'\0') != std::wstring::npos || nativeTarget.empty())
        return ERROR_INVALID_PARAMETER;
    HKEY raw = nullptr;
    DWORD disposition = 0;
    LONG status = RegCreateKeyExW(
        parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE | REG_OPTION_CREATE_LINK,
        KEY_ALL_ACCESS | KEY_CREATE_LINK | ViewAccess(view), nullptr, &raw, &disposition);
    if (status != ERROR_SUCCESS) return status;
    UniqueRegKey link(raw);
    // An existing key of that name would be written instead of a new link.
    if (disposition != REG_CREATED_NEW_KEY) return ERROR_ALREADY_EXISTS;
    // The link value holds the path without a terminator.
    return RegSetValueExW(link.get(), kLinkValueName, 0, REG_LINK,
                          reinterpret_cast<const BYTE*>(nativeTarget.data()),
                          static_cast<DWORD>(nativeTarget.size() * sizeof(wchar_t)));
}

// The link is opened as itself so that its own value is read, not the target's. The 1024-character
// buffer holds 2048 bytes; a longer target makes the query fail, and that status is returned.
LONG ReadLinkTarget(HKEY parent, const std::wstring& name, View view, std::wstring* target) {
    UniqueRegKey link;
    LONG status = OpenCountedSubkey(parent, name, KEY_QUERY_VALUE, view, true, &link);
    if (status != ERROR_SUCCESS) return status;
    wchar_t buffer[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    status = RegQueryValueExW(link.get(), kLinkValueName, nullptr, &type,
                              reinterpret_cast<BYTE*>(buffer), &size);
    if (status == ERROR_FILE_NOT_FOUND || (status == ERROR_SUCCESS && type != REG_LINK))
        return ERROR_BAD_FORMAT;
    if (status != ERROR_SUCCESS) return status;
    // The stored bytes carry no terminator, so the byte count halved is the exact length.
    target->assign(buffer, size / sizeof(wchar_t));
    return ERROR_SUCCESS;
}

namespace {

// Deletes the opened key and everything below it, walking down through
// index 0 until a key has no subkeys, deleting it and stepping back up.
LONG DeleteOpenedTree(UniqueRegKey top, View view) {
    // From the top down to the key being emptied, each opened as itself.
    std::vector<UniqueRegKey> levels;
    levels.push_back(std::move(top));
    while (!levels.empty()) {
        std::wstring child;
        // Index 0 is asked every time, because deleting a child shifts the others down. A failure
        // at any level returns at once: the vector closes every handle, and the part already
        // deleted stays deleted.
        LONG status = SubkeyAt(levels.back().get(), 0, &child);
        if (status == ERROR_SUCCESS) {
            UniqueRegKey next;
            // Opening with openLink means a link child is entered and deleted as itself, and its
            // target is never reached.
            status = OpenCountedSubkey(levels.back().get(), child, kWalkAccess, view, true, &next);
            if (status != ERROR_SUCCESS) return status;
            levels.push_back(std::move(next));
        } else if (status == ERROR_NO_MORE_ITEMS) {
            // For instance, with top A holding B and C: B is pushed, found empty, deleted and
            // popped; then C moves to index 0 and goes the same way; finally A is empty, is
            // deleted, and the loop ends.
            status = FromStatus(NtDeleteKey(levels.back().get()));
            if (status != ERROR_SUCCESS) return status;
            levels.pop_back();
        } else {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG DeleteSubtree(HKEY parent, const std::wstring& name, View view) {
    UniqueRegKey top;
    // The top key is opened by its counted name as the link itself, with the same walk access as
    // every lower level.
    const LONG status = OpenCountedSubkey(parent, name, kWalkAccess, view, true, &top);
    if (status != ERROR_SUCCESS) return status;
    return DeleteOpenedTree(std::move(top), view);
}

LONG DeleteKeyTree(HKEY root, const std::wstring& path, View view) {
    // An empty path would name the root itself.
    if (path.empty() || path.find(L'\0') != std::wstring::npos) return ERROR_INVALID_PARAMETER;
    HKEY raw = nullptr;
    // REG_OPTION_OPEN_LINK makes the last path component open as itself when it is a link.
    const LONG status = RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK,
                                      kWalkAccess | ViewAccess(view), &raw);
    if (status != ERROR_SUCCESS) return status;
    return DeleteOpenedTree(UniqueRegKey(raw), view);
}

LONG ListSubkeys(HKEY key, std::vector<std::wstring>* names) {
    // Cleared first, so on failure `names` holds only the subkeys read before the error.
    names->clear();
    for (DWORD index = 0;; ++index) {
        std::wstring name;
        const LONG status = SubkeyAt(key, index, &name);
        if (status == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        names->push_back(std::move(name));
    }
}

LONG ListSubkeys(HKEY root, const std::wstring& path, View view, std::vector<std::wstring>* names) {
    HKEY raw = nullptr;
    const LONG status =
        RegOpenKeyExW(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | ViewAccess(view), &raw);
    if (status != ERROR_SUCCESS) return status;
    UniqueRegKey key(raw);
    return ListSubkeys(key.get(), names);
}

// Subkeys are read before values. The first failure is kept in status, and whatever was not yet
// read stays empty.
KeySnapshot ReadKey(HKEY root, const std::wstring& path, View view) {
    KeySnapshot snapshot;
    HKEY raw = nullptr;
    snapshot.status = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | ViewAccess(view), &raw);
    if (snapshot.status != ERROR_SUCCESS) return snapshot;
    UniqueRegKey key(raw);
    snapshot.status = ListSubkeys(key.get(), &snapshot.subkeys);
    if (snapshot.status == ERROR_SUCCESS) snapshot.status = ReadValues(key.get(), &snapshot.values);
    return snapshot;
}

KeyInBothViews ReadKeyInBothViews(HKEY root, const std::wstring& path) {
    // The 32-bit view is read first, then the 64-bit one.
    return {ReadKey(root, path, View::k32), ReadKey(root, path, View::k64)};
}

ScopedKeyTree::ScopedKeyTree(HKEY root, std::wstring path, View view,
                             const std::vector<Value>& values)
    : root_(root), path_(std::move(path)), view_(view) {
    // On failure status_ holds the error and key_ stays null, but the tree is still removed later.
    status_ = CreateKey(root_, path_, view_, values, &key_);
}

ScopedKeyTree::~ScopedKeyTree() { Remove(); }

LONG ScopedKeyTree::Remove() {
    if (removed_) return ERROR_SUCCESS;
    // Also after a failed creation: the key may exist without all its values.
    key_.reset();
    // Marked before the deletion, so a failed delete is not tried again by the destructor.
    removed_ = true;
    return DeleteKeyTree(root_, path_, view_);
}

}  // namespace registry_fixture
