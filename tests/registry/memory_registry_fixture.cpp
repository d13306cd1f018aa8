/*
 * Adapts the in-memory key store to the registry fixture interface, so the contract and reader
 * tests can run against it. The fixture owns one MemoryKeyStore, built with the fixture's WOW64
 * flag, and that flag also picks the name the fixture reports. Every setup, query and removal call
 * passes straight to that store; AddChain is the only one that builds anything itself.
 */
#include "registry/memory_key_store.h"
#include "tests/registry/registry_fixture.h"

namespace {

class MemoryFixture final : public RegistryFixture {
public:
    explicit MemoryFixture(bool wow64) : store_(wow64), wow64_(wow64) {}
    const char* Name() const override { return wow64_ ? "MemoryWow64" : "Memory"; }
    KeyStore& Store() override { return store_; }
    bool Wow64() const override { return wow64_; }
    void AddKey(RootKey root, RegistryView view, const KeyName& path) override {
        store_.AddKey(root, view, path);
    }
    void AddValue(RootKey root, RegistryView view, const KeyName& path, const std::string& name,
                  std::uint32_t type, const std::string& data) override {
        store_.AddValue(root, view, path, name, type, data);
    }
    // Builds one path of depth nested keys, each called name, below path, and hands the store that
    // single full path to add.
    void AddChain(RootKey root, RegistryView view, const KeyName& path, const KeyName& name,
                  int depth) override {
        KeyName chain = path;
        // For example, path Deep, name Level and depth 2 give Deep\Level\Level.
        for (int level = 0; level < depth; ++level) chain += u"\\" + name;
        store_.AddKey(root, view, chain);
    }
    // Adds a subkey by its exact name, so a name holding a zero character, which no path could
    // carry, can still be created.
    void AddRawSubkey(RootKey root, RegistryView view, const KeyName& parentPath,
                      const KeyName& name) override {
        store_.AddRawSubkey(root, view, parentPath, name);
    }
    void AddLink(RootKey root, RegistryView view, const KeyName& path,
                 const KeyName& target) override {
        store_.AddLink(root, view, path, target);
    }
    void Protect(RootKey root, RegistryView view, const KeyName& path) override {
        store_.ProtectKey(root, view, path);
    }
    bool Exists(RootKey root, RegistryView view, const KeyName& path) override {
        return store_.Exists(root, view, path);
    }
    std::vector<KeyName> SubkeyNames(RootKey root, RegistryView view,
                                     const KeyName& path) override {
        return store_.SubkeyNames(root, view, path);
    }
    void Remove(RootKey root, RegistryView view, const KeyName& path) override {
        store_.RemoveKey(root, view, path);
    }

private:
    // One store per fixture, so each call of MakeMemoryFixture starts the tests on a newly built
    // store.
    MemoryKeyStore store_;
    bool wow64_;
};

}  // namespace

// Used by the fixture lists: the false flag gives the Memory kind and true gives MemoryWow64.
std::unique_ptr<RegistryFixture> MakeMemoryFixture(bool wow64) {
    return std::make_unique<MemoryFixture>(wow64);
}
