/*
 * Each root holds a tree of nodes. AddKey, AddValue and AddString build that tree, and Open turns
 * a found node's address into a Key handle that EnumKey, QueryInfo and EnumValue cast back. Close
 * only counts handles down, so a test can compare openKeys before and after a routine. DeleteTree
 * removes a key by erasing its entry from the parent's list of children, and that also frees
 * everything beneath it. Every path lookup splits the path at backslashes and skips empty parts.
 */
#pragma once
// An in-memory key store for the registry routines' own tests: a tree of keys
// with typed values, names compared ignoring ASCII case as the registry does.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actions/registry.h"

class MemoryKeyStore final : public KeyStore {
public:
    // data holds the raw bytes as given, including any terminator, and its size is what counts as
    // the value's length.
    struct Value {
        std::string name;
        std::uint32_t type;
        std::string data;
    };

    // Creates the key (and its parents) and returns it for adding values.
    void AddValue(RootKey root, const std::string& path, const std::string& name,
                  std::uint32_t type, const std::string& data) {
        // Create finds an existing key rather than adding a second one, so values build up on it;
        // a name added twice is stored as two separate values.
        Create(root, path).values.push_back({name, type, data});
    }
    void AddString(RootKey root, const std::string& path, const std::string& name,
                   const std::string& text) {
        // The terminating zero is stored as data, so "ab" is three bytes both in QueryInfo's
        // longestValueData and in the dataLength that EnumValue returns.
        AddValue(root, path, name, kRegSz, text + '\0');
    }
    void AddKey(RootKey root, const std::string& path) { Create(root, path); }
    bool Exists(RootKey root, const std::string& path) { return Find(root, path) != nullptr; }

    // Rises on each successful Open and falls on each Close, so zero after a routine means it
    // closed every key it opened.
    int openKeys = 0;
    // Counts every DeleteTree call, whether or not the key was found.
    int deleteCalls = 0;

    RegistryStatus Open(RootKey root, const std::string& path, Key& key) override {
        Node* node = Find(root, path);
        if (!node) return kNotFound;
        // The handle stays valid while the node is in the tree, because nodes sit behind
        // unique_ptr and a growing subkey vector moves only the pointers.
        key = reinterpret_cast<Key>(node);
        ++openKeys;
        return kRegistryOk;
    }
    void Close(Key) override { --openKeys; }
    RegistryStatus EnumKey(Key key, std::uint32_t index, char* name,
                           std::uint32_t size) override {
        const Node& node = *reinterpret_cast<Node*>(key);
        if (index >= node.subkeys.size()) return kNoMoreItems;
        const std::string& subkey = node.subkeys[index].name;
        // The buffer must also fit the terminator: a five-character name needs a size of 6, and
        // with less kMoreData is returned and nothing is copied.
        if (subkey.size() + 1 > size) return kMoreData;
        std::memcpy(name, subkey.c_str(), subkey.size() + 1);
        return kRegistryOk;
    }
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override {
        const Node& node = *reinterpret_cast<Node*>(key);
        // Zeroing first leaves every length at 0 for a key with no subkeys or values; the lengths
        // do not count a terminator.
        info = {};
        for (const auto& subkey : node.subkeys)
            info.longestSubkeyName = std::max<std::uint32_t>(info.longestSubkeyName,
                                                             subkey.name.size());
        for (const Value& value : node.values) {
            info.longestValueName = std::max<std::uint32_t>(info.longestValueName,
                                                            value.name.size());
            info.longestValueData = std::max<std::uint32_t>(info.longestValueData,
                                                            value.data.size());
        }
        return kRegistryOk;
    }
    RegistryStatus EnumValue(Key key, std::uint32_t index, char* name, std::uint32_t& nameLength,
                             std::uint32_t& type, std::uint8_t* data,
                             std::uint32_t& dataLength) override {
        const Node& node = *reinterpret_cast<Node*>(key);
        if (index >= node.values.size()) return kNoMoreItems;
        const Value& value = node.values[index];
        // nameLength comes in as the buffer's capacity including the terminator and goes out as
        // the length without it: "Path" needs 5 and gives back 4. The data needs no extra byte.
        if (value.name.size() + 1 > nameLength || value.data.size() > dataLength) return kMoreData;
        std::memcpy(name, value.name.c_str(), value.name.size() + 1);
        std::memcpy(data, value.data.data(), value.data.size());
        nameLength = static_cast<std::uint32_t>(value.name.size());
        dataLength = static_cast<std::uint32_t>(value.data.size());
        type = value.type;
        return kRegistryOk;
    }
    RegistryStatus DeleteTree(RootKey root, const std::string& path) override {
        ++deleteCalls;
        const auto cut = path.rfind('\\');
        // A path without a backslash names a direct child of the root, and operator[] creates an
        // empty root if there was none.
        Node* parent = cut == std::string::npos ? &roots_[root] : Find(root, path.substr(0, cut));
        if (!parent) return kNotFound;
        const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
        auto& children = parent->subkeys;
        const auto child = std::find_if(children.begin(), children.end(),
                                        [&](const Child& c) { return Same(c.name, name); });
        if (child == children.end()) return kNotFound;
        // Erasing the Child destroys its unique_ptr and with it every node below, so handles
        // opened on those keys no longer point anywhere valid.
        children.erase(child);
        return kRegistryOk;
    }

private:
    static constexpr RegistryStatus kNotFound = 2;
    static constexpr RegistryStatus kMoreData = 234;
    static constexpr RegistryStatus kNoMoreItems = 259;

    struct Node;
    struct Child {
        std::string name;
        std::unique_ptr<Node> node;
    };
    struct Node {
        std::vector<Value> values;
        std::vector<Child> subkeys;
    };

    // Lengths are compared first so that std::equal never reads past b. Casting to unsigned char
    // keeps tolower defined for bytes above 127.
    static bool Same(const std::string& a, const std::string& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
    // "a\\b" runs as follows: start 0 finds the backslash at 1 and takes "a", start 2 finds none,
    // clamps to 3 and takes "b", and start 4 ends the loop. Empty runs are skipped, so "" and "\\"
    // give no parts.
    static std::vector<std::string> Parts(const std::string& path) {
        std::vector<std::string> parts;
        std::string::size_type start = 0;
        while (start <= path.size()) {
            const auto end = std::min(path.find('\\', start), path.size());
            if (end > start) parts.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }
    // An empty path finds the root node itself; unlike Create, it never adds a root.
    Node* Find(RootKey root, const std::string& path) {
        auto top = roots_.find(root);
        if (top == roots_.end()) return nullptr;
        Node* node = &top->second;
        for (const std::string& part : Parts(path)) {
            auto& children = node->subkeys;
            auto child = std::find_if(children.begin(), children.end(),
                                      [&](const Child& c) { return Same(c.name, part); });
            if (child == children.end()) return nullptr;
            node = child->node.get();
        }
        return node;
    }
    // Parts that already exist are matched ignoring case and keep the spelling they were first
    // given; missing ones are appended.
    Node& Create(RootKey root, const std::string& path) {
        Node* node = &roots_[root];
        for (const std::string& part : Parts(path)) {
            auto& children = node->subkeys;
            auto child = std::find_if(children.begin(), children.end(),
                                      [&](const Child& c) { return Same(c.name, part); });
            if (child == children.end()) {
                children.push_back({part, std::make_unique<Node>()});
                // push_back may have invalidated the iterator, so it is taken again from the new
                // last element.
                child = children.end() - 1;
            }
            node = child->node.get();
        }
        return *node;
    }

    // std::map keeps each root's node at a fixed address when other roots are added, which the Key
    // handles rely on.
    std::map<RootKey, Node> roots_;
};
