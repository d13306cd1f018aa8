#pragma once
// A registry in memory: the key store the registry logic is tested over,
// natively and under Wine, beside the real one. It behaves as the Windows
// registry does where the program relies on it: names compare ignoring case,
// subkeys are kept in the registry's sorted order, a 64-bit system's two views
// of HKEY_LOCAL_MACHINE are separate trees while HKEY_CURRENT_USER is one,
// links lead to their targets unless opened for deletion. Several threads may
// use it at once.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "registry/key_store.h"

class MemoryKeyStore final : public KeyStore {
public:
    // With `wow64`, the default view of HKEY_LOCAL_MACHINE is the 32-bit one
    // and the 64-bit view is another tree; without, both flags reach the one
    // tree there is.
    explicit MemoryKeyStore(bool wow64 = false) : wow64_(wow64) {}
    ~MemoryKeyStore() override;

    // Creates the key and its parents; `path` is names joined by backslashes.
    void AddKey(RootKey root, RegistryView view, const KeyName& path);
    // Creates the key and adds a value to it (names in the code page).
    void AddValue(RootKey root, RegistryView view, const KeyName& path, const std::string& name,
                  std::uint32_t type, const std::string& data);
    // A REG_SZ value with its terminating zero, as the system's writers store it.
    void AddString(RootKey root, RegistryView view, const KeyName& path, const std::string& name,
                   const std::string& text);
    // Adds a subkey of any name, zeros and backslashes included, below an
    // existing key, as the native API can.
    void AddRawSubkey(RootKey root, RegistryView view, const KeyName& parentPath,
                      const KeyName& name);
    // Makes `path` a link to `target` (in the same root and view).
    void AddLink(RootKey root, RegistryView view, const KeyName& path, const KeyName& target);
    // Denies opening the key for deletion, as an access list that denies
    // everything to everyone does.
    void ProtectKey(RootKey root, RegistryView view, const KeyName& path);
    bool Exists(RootKey root, RegistryView view, const KeyName& path);
    // Subkey names of a key, exactly; none when it is missing.
    std::vector<KeyName> SubkeyNames(RootKey root, RegistryView view, const KeyName& path);
    // The key deleted as if by another program.
    void RemoveKey(RootKey root, RegistryView view, const KeyName& path);

    RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view, Access access,
                           Key& key) override;
    void CloseKey(Key key) override;
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override;
    RegistryStatus EnumKey(Key key, std::uint32_t index, KeyName& name) override;
    RegistryStatus EnumValue(Key key, std::uint32_t index, char* name, std::uint32_t& nameSize,
                             std::uint32_t& type, std::uint8_t* data,
                             std::uint32_t& dataSize) override;
    RegistryStatus QueryValue(Key key, const char* name, std::uint32_t& type, std::uint8_t* data,
                              std::uint32_t& dataSize) override;
    RegistryStatus DeleteKey(Key key) override;

private:
    struct Node;
    struct Value {
        std::string name;
        std::uint32_t type;
        std::string data;
    };
    struct Node {
        KeyName name;
        Node* parent = nullptr;
        std::vector<Value> values;
        std::vector<std::unique_ptr<Node>> subkeys;
        Node* linkTarget = nullptr;
        bool protectedKey = false;
        bool deleted = false;
    };
    // An open key: the node, and the view its relative opens use.
    struct Handle {
        Node* node;
        RegistryView view;
    };

    Node& Tree(RootKey root, RegistryView view);
    static Node* Child(Node& node, const KeyName& name);
    static Node* Find(Node& from, const KeyName& path, bool followLastLink);
    Node& Create(RootKey root, RegistryView view, const KeyName& path);
    static Node& Insert(Node& parent, const KeyName& name);
    void Unlink(Node& node);
    Handle* HandleOf(Key key);

    bool wow64_;
    mutable std::recursive_mutex mutex_;
    std::map<std::pair<RootKey, int>, Node> trees_;
    std::map<Key, Handle> handles_;
    Key nextHandle_ = 1;
    // Deleted nodes stay alive while handles may point at them.
    std::vector<std::unique_ptr<Node>> graveyard_;
};
