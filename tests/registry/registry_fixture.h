#pragma once
// A registry the contract tests build their keys in: the in-memory store, or
// the real registry of the test prefix. Both run the same tests, so the
// in-memory store is held to the real registry's behaviour.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "registry/key_store.h"

class RegistryFixture {
public:
    virtual ~RegistryFixture() = default;
    virtual const char* Name() const = 0;
    virtual KeyStore& Store() = 0;
    // Whether the registry has a 64-bit view beside the program's own.
    virtual bool Wow64() const = 0;

    // Creates the key and its parents.
    virtual void AddKey(RootKey root, RegistryView view, const KeyName& path) = 0;
    // Creates the key and adds a value (name in the code page, raw data).
    virtual void AddValue(RootKey root, RegistryView view, const KeyName& path,
                          const std::string& name, std::uint32_t type, const std::string& data) = 0;
    // `depth` nested keys below `path`: path\name, path\name\name and so on.
    virtual void AddChain(RootKey root, RegistryView view, const KeyName& path, const KeyName& name,
                          int depth) = 0;
    // A subkey of any name, zeros included, as the native API makes them.
    virtual void AddRawSubkey(RootKey root, RegistryView view, const KeyName& parentPath,
                              const KeyName& name) = 0;
    // Makes `path` a registry link to `target` (same root and view).
    virtual void AddLink(RootKey root, RegistryView view, const KeyName& path,
                         const KeyName& target) = 0;
    // Makes the key impossible to delete.
    virtual void Protect(RootKey root, RegistryView view, const KeyName& path) = 0;
    virtual bool Exists(RootKey root, RegistryView view, const KeyName& path) = 0;
    // The key's subkey names, exactly.
    virtual std::vector<KeyName> SubkeyNames(RootKey root, RegistryView view,
                                             const KeyName& path) = 0;
    // Deletes the key with everything below it, whatever their names: the
    // fixture's own clean-up, independent of the code under test.
    virtual void Remove(RootKey root, RegistryView view, const KeyName& path) = 0;

    void AddString(RootKey root, RegistryView view, const KeyName& path, const std::string& name,
                   const std::string& text) {
        AddValue(root, view, path, name, kRegSz, text + '\0');
    }
};

struct RegistryFixtureKind {
    const char* name;
    std::function<std::unique_ptr<RegistryFixture>()> make;
    // Skipped where the registry has only one view.
    bool needsWow64 = false;
};

inline void PrintTo(const RegistryFixtureKind& kind, std::ostream* out) { *out << kind.name; }

// The in-memory store as a fixture, on a 32-bit system or under WOW64.
std::unique_ptr<RegistryFixture> MakeMemoryFixture(bool wow64);

// The fixtures the contract tests run over in this test program, and those
// that need a 64-bit system (run in a 64-bit prefix only).
std::vector<RegistryFixtureKind> RegistryFixtures();
std::vector<RegistryFixtureKind> Wow64RegistryFixtures();
