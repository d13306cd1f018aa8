// Wine's real registry as a fixture for the contract tests: keys written with
// the platform's own calls (the native API for names that hold zeros), read
// back and removed without the code under test.

#include <windows.h>
#include <sddl.h>

#include <set>
#include <tuple>

#include "registry/system_key_store.h"
#include "registry/unique_reg_key.h"
#include "tests/registry/registry_fixture.h"
#include "tests/support/registry_fixture.h"

namespace {

namespace fixture = registry_fixture;

HKEY Root(RootKey root) { return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(root)); }

fixture::View ViewOf(RegistryView view) {
    switch (view) {
        case RegistryView::k32: return fixture::View::k32;
        case RegistryView::k64: return fixture::View::k64;
        default: return fixture::View::kDefault;
    }
}

std::wstring Wide(const KeyName& name) { return std::wstring(name.begin(), name.end()); }
KeyName Counted(const std::wstring& name) { return KeyName(name.begin(), name.end()); }

std::pair<KeyName, KeyName> SplitLast(const KeyName& path) {
    const auto cut = path.rfind(u'\\');
    if (cut == KeyName::npos) return {KeyName(), path};
    return {path.substr(0, cut), path.substr(cut + 1)};
}

class SystemFixture final : public RegistryFixture {
public:
    const char* Name() const override { return "System"; }
    KeyStore& Store() override { return SystemKeyStore(); }
    bool Wow64() const override { return fixture::RunsUnderWow64(); }

    void AddKey(RootKey root, RegistryView view, const KeyName& path) override {
        fixture::CreateKey(Root(root), Wide(path), ViewOf(view));
    }
    // Values go in through the code page's calls, as the program reads them.
    void AddValue(RootKey root, RegistryView view, const KeyName& path, const std::string& name,
                  std::uint32_t type, const std::string& data) override {
        UniqueRegKey key;
        if (fixture::CreateKey(Root(root), Wide(path), ViewOf(view), {}, &key) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key.get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                       static_cast<DWORD>(data.size()));
    }
    void AddChain(RootKey root, RegistryView view, const KeyName& path, const KeyName& name,
                  int depth) override {
        UniqueRegKey key;
        if (fixture::CreateKey(Root(root), Wide(path), ViewOf(view), {}, &key) == ERROR_SUCCESS)
            fixture::CreateKeyChain(key.get(), Wide(name), depth, ViewOf(view));
    }
    void AddRawSubkey(RootKey root, RegistryView view, const KeyName& parentPath,
                      const KeyName& name) override {
        UniqueRegKey parent;
        if (fixture::CreateKey(Root(root), Wide(parentPath), ViewOf(view), {}, &parent) ==
            ERROR_SUCCESS)
            fixture::CreateCountedSubkey(parent.get(), Wide(name), ViewOf(view));
    }
    void AddLink(RootKey root, RegistryView view, const KeyName& path,
                 const KeyName& target) override {
        UniqueRegKey targetKey, parent;
        std::wstring nativeTarget;
        const auto [parentPath, name] = SplitLast(path);
        if (fixture::CreateKey(Root(root), Wide(target), ViewOf(view), {}, &targetKey) ==
                ERROR_SUCCESS &&
            fixture::NativeKeyName(targetKey.get(), &nativeTarget) == ERROR_SUCCESS &&
            fixture::CreateKey(Root(root), Wide(parentPath), ViewOf(view), {}, &parent) ==
                ERROR_SUCCESS)
            fixture::CreateLinkKey(parent.get(), Wide(name), nativeTarget, ViewOf(view));
    }
    // An access list that denies everything to everyone, reading included:
    // the only one that stops a deletion under Wine.
    void Protect(RootKey root, RegistryView view, const KeyName& path) override {
        if (SetAccess(root, view, path, "D:P(D;OICI;GA;;;WD)"))
            protected_.insert({root, view, path});
    }
    bool Exists(RootKey root, RegistryView view, const KeyName& path) override {
        return fixture::ReadKey(Root(root), Wide(path), ViewOf(view)).status == ERROR_SUCCESS;
    }
    std::vector<KeyName> SubkeyNames(RootKey root, RegistryView view,
                                     const KeyName& path) override {
        std::vector<std::wstring> names;
        fixture::ListSubkeys(Root(root), Wide(path), ViewOf(view), &names);
        std::vector<KeyName> counted;
        for (const std::wstring& name : names) counted.push_back(Counted(name));
        return counted;
    }
    void Remove(RootKey root, RegistryView view, const KeyName& path) override {
        for (const auto& [keyRoot, keyView, keyPath] : protected_)
            SetAccess(keyRoot, keyView, keyPath, "D:P(A;OICI;GA;;;WD)");
        protected_.clear();
        fixture::DeleteKeyTree(Root(root), Wide(path), ViewOf(view));
    }

private:
    static bool SetAccess(RootKey root, RegistryView view, const KeyName& path, const char* sddl) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(Root(root), reinterpret_cast<const wchar_t*>(path.c_str()), 0,
                          WRITE_DAC | fixture::ViewAccess(ViewOf(view)), &key) != ERROR_SUCCESS)
            return false;
        const UniqueRegKey owned(key);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1,
                                                                  &descriptor, nullptr))
            return false;
        const LONG status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
        return status == ERROR_SUCCESS;
    }

    std::set<std::tuple<RootKey, RegistryView, KeyName>> protected_;
};

}  // namespace

// Under Wine the contract tests run over the in-memory store and over the
// real registry; in a 64-bit prefix the real registry's views are held to it
// too (the Wow64 instantiation).
std::vector<RegistryFixtureKind> RegistryFixtures() {
    return {{"Memory", [] { return MakeMemoryFixture(false); }},
            {"MemoryWow64", [] { return MakeMemoryFixture(true); }},
            {"System", [] { return std::make_unique<SystemFixture>(); }}};
}

// The list is the same everywhere (test lists are read once per build); the
// tests skip themselves without WOW64.
std::vector<RegistryFixtureKind> Wow64RegistryFixtures() {
    return {{"System", [] { return std::make_unique<SystemFixture>(); }, true}};
}
