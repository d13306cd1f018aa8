#pragma once
// Registry fixtures for tests under Wine, spelled as exact UTF-16 text: keys in
// a chosen registry view, subkeys whose names hold NUL characters, deep chains,
// symbolic links, and their removal without following links or recursing.
//
// Calls that can fail return a Win32 error code (ERROR_SUCCESS on success);
// native status codes come back translated.

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/unique_handle.h"
#include "registry/unique_reg_key.h"

namespace registry_fixture {

// Which registry view a call addresses. On a 32-bit system both explicit views
// are the one registry; under WOW64 the default view of a 32-bit process is
// the 32-bit one.
enum class View { kDefault, k32, k64 };
REGSAM ViewAccess(View view);  // 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY
const char* ViewName(View view);

// True when this 32-bit process runs on a 64-bit Windows.
bool RunsUnderWow64();

// One value as it is stored: its exact name, type and raw bytes.
struct Value {
    std::wstring name;
    DWORD type = REG_SZ;
    std::vector<BYTE> data;
};
bool operator==(const Value& left, const Value& right);
bool operator<(const Value& left, const Value& right);  // by name, then type, then data
// For test failure messages: name, type and data as hexadecimal bytes.
void PrintTo(const Value& value, std::ostream* out);
Value StringValue(const std::wstring& name, const std::wstring& text);  // with its terminator
Value DwordValue(const std::wstring& name, DWORD number);

// Creates root\path in the view, with every missing parent, and writes the
// values. `path` separates components with backslashes; a path holding a NUL
// is refused (ERROR_INVALID_PARAMETER): use CreateCountedSubkey for those.
// `opened`, when given, receives the key with KEY_ALL_ACCESS.
LONG CreateKey(HKEY root, const std::wstring& path, View view,
               const std::vector<Value>& values = {}, UniqueRegKey* opened = nullptr);

// Creates (or opens) the direct subkey of `parent` whose name is exactly
// `name`, counted, so it may hold or begin with NUL characters; through the
// native NtCreateKey. Empty names and names with a backslash are refused
// (ERROR_INVALID_PARAMETER). The view applies as for any relative open.
LONG CreateCountedSubkey(HKEY parent, const std::wstring& name, View view,
                         UniqueRegKey* created = nullptr);

// Opens the direct subkey of `parent` named exactly `name` (NUL characters
// included). With `openLink` a symbolic link key opens as itself instead of
// as its target.
LONG OpenCountedSubkey(HKEY parent, const std::wstring& name, REGSAM access, View view,
                       bool openLink, UniqueRegKey* opened);

// Creates `depth` nested keys below `parent`: parent\name, parent\name\name,
// and so on, one level at a time relative to the level above, so no full
// path is ever spelled out. Already existing levels are reused.
LONG CreateKeyChain(HKEY parent, const std::wstring& name, int depth, View view);

// The native name of an open key, as a link's target names it: for instance
// \REGISTRY\Machine\Software\Wow6432Node\... for a 32-bit view key of a
// 64-bit system, or \REGISTRY\User\<SID>\... for the current user's keys.
// Predefined root handles have none (ERROR_INVALID_HANDLE).
LONG NativeKeyName(HKEY key, std::wstring* name);

// Creates parent\name as a registry symbolic link to `nativeTarget` (a native
// name, see NativeKeyName). The target need not exist. A plain open of the
// link then reaches the target.
LONG CreateLinkKey(HKEY parent, const std::wstring& name, const std::wstring& nativeTarget,
                   View view);
// The target of the link parent\name (opened as the link itself);
// ERROR_BAD_FORMAT when that key is no link.
LONG ReadLinkTarget(HKEY parent, const std::wstring& name, View view, std::wstring* target);

// Deletes parent\name (its exact counted name) and everything below it, never
// following a symbolic link: every key opens as itself, so a link goes and
// its target stays. Walks with one open handle per level and no recursion,
// so any depth is fine. Stops at the first failure and returns it;
// ERROR_FILE_NOT_FOUND when parent\name does not exist.
LONG DeleteSubtree(HKEY parent, const std::wstring& name, View view);
// The same for root\path, opened by its text in the view (the last component
// as itself when it is a link).
LONG DeleteKeyTree(HKEY root, const std::wstring& path, View view);

// The key's direct subkeys in enumeration order, each with the length the
// registry reports for it, so NUL characters inside a name are kept.
LONG ListSubkeys(HKEY key, std::vector<std::wstring>* names);
LONG ListSubkeys(HKEY root, const std::wstring& path, View view, std::vector<std::wstring>* names);

// A key as one view shows it: whether it opens, its subkeys and its values
// (in enumeration order).
struct KeySnapshot {
    LONG status = ERROR_FILE_NOT_FOUND;  // of the open; ERROR_SUCCESS when it exists
    std::vector<std::wstring> subkeys;
    std::vector<Value> values;
};
KeySnapshot ReadKey(HKEY root, const std::wstring& path, View view);

// The key read through the 32-bit and through the 64-bit view: fixtures are
// trusted only once both views show what the test meant to write.
struct KeyInBothViews {
    KeySnapshot view32;
    KeySnapshot view64;
};
KeyInBothViews ReadKeyInBothViews(HKEY root, const std::wstring& path);

// A key tree owned by a test: root\path is created (with its parents) in the
// view, and when the owner goes the key and everything below it go too, by
// DeleteKeyTree (links themselves, never their targets). Parents the owner
// created stay.
class ScopedKeyTree {
public:
    ScopedKeyTree(HKEY root, std::wstring path, View view, const std::vector<Value>& values = {});
    ~ScopedKeyTree();
    ScopedKeyTree(const ScopedKeyTree&) = delete;
    ScopedKeyTree& operator=(const ScopedKeyTree&) = delete;

    LONG Status() const { return status_; }  // of the creation
    HKEY Key() const { return key_.get(); }  // open with KEY_ALL_ACCESS; null on failure
    const std::wstring& Path() const { return path_; }
    View GetView() const { return view_; }
    // Deletes the tree now (also after a failed creation; ERROR_FILE_NOT_FOUND
    // when nothing is there); the destructor then has nothing left to do.
    LONG Remove();

private:
    HKEY root_;
    std::wstring path_;
    View view_;
    UniqueRegKey key_;
    LONG status_;
    bool removed_ = false;
};

}  // namespace registry_fixture
