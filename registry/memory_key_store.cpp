/*
 * Keeps an in-memory registry as trees of Node, one per root and view, each owning its subkeys in
 * sorted order and its values in the order first added. The setup calls build and change the trees
 * through Create and Insert. The KeyStore calls turn a handle or root into a node, walk a
 * backslash path with Find, and hand out numbered handles kept in handles_. Every public method
 * locks the recursive mutex, so AddString may call AddValue while holding it. A removed node moves
 * to graveyard_ marked deleted, so handles to it stay valid and later calls through them answer
 * kRegistryNotFound.
 */
#include "registry/memory_key_store.h"

#include <algorithm>
#include <cstring>

namespace {

// Only ASCII a to z are folded, so "run" matches "RUN" while an accented letter matches only
// itself.
char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

bool SameName(const KeyName& a, const KeyName& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// The registry keeps subkeys sorted by their names' upper-case characters,
// a shorter name before a longer one that begins with it.
bool SortsBefore(const KeyName& a, const KeyName& b) {
    // Characters compare after folding, so "alpha" sorts before "Zeta" (ALPHA < ZETA), and "_"
    // (0x5F) sorts after every letter because letters fold into 0x41 to 0x5A.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

std::vector<KeyName> PathParts(const KeyName& path) {
    std::vector<KeyName> parts;
    std::size_t start = 0;
    // Empty parts are dropped, so "\A\\B\" and "A\B" both give {A, B} and an empty path gives
    // none; `start <= size` still lets a path without backslashes yield itself.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'\\', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

MemoryKeyStore::~MemoryKeyStore() = default;

MemoryKeyStore::Node& MemoryKeyStore::Tree(RootKey root, RegistryView view) {
    // Only HKEY_LOCAL_MACHINE has two views here; HKEY_CURRENT_USER's software
    // is one key in both.
    int tree = 0;
    // With wow64_, the 64-bit view of HKEY_LOCAL_MACHINE is tree 2 and any other view tree 1;
    // every other root, and every root without wow64_, uses tree 0.
    if (wow64_ && root == kLocalMachine) tree = view == RegistryView::k64 ? 2 : 1;
    // operator[] makes an empty root node on first use, so a root never filled reads as an empty
    // key.
    return trees_[{root, tree}];
}

MemoryKeyStore::Node* MemoryKeyStore::Child(Node& node, const KeyName& name) {
    // AddRawSubkey can add a second child with the same folded name; the first in sorted order is
    // the one found.
    for (const auto& child : node.subkeys)
        if (SameName(child->name, name)) return child.get();
    return nullptr;
}

MemoryKeyStore::Node* MemoryKeyStore::Find(Node& from, const KeyName& path, bool followLastLink) {
    Node* node = &from;
    const std::vector<KeyName> parts = PathParts(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        node = Child(*node, parts[i]);
        if (!node) return nullptr;
        const bool last = i + 1 == parts.size();
        // One hop per step: a link's target replaces it before the next name is looked up, but a
        // target that is itself a link is not followed at this step. The last name's link is kept
        // when followLastLink is false, which is how a link is opened for deletion.
        if (node->linkTarget && (!last || followLastLink)) node = node->linkTarget;
    }
    return node;
}

MemoryKeyStore::Node& MemoryKeyStore::Create(RootKey root, RegistryView view, const KeyName& path) {
    Node* node = &Tree(root, view);
    for (const KeyName& part : PathParts(path)) {
        // Links are not followed here, so a path through a link creates its keys under the link
        // node itself, not its target.
        Node* child = Child(*node, part);
        if (!child) child = &Insert(*node, part);
        node = child;
    }
    return *node;
}

MemoryKeyStore::Node& MemoryKeyStore::Insert(Node& parent, const KeyName& name) {
    auto& subkeys = parent.subkeys;
    // The name goes before the first sibling it sorts before, after any equal ones: "b" into {A,
    // C} tests A (no), then C (yes), and lands between them. No duplicate check is made.
    const auto place = std::find_if(subkeys.begin(), subkeys.end(), [&](const auto& child) {
        return SortsBefore(name, child->name);
    });
    // Nodes are held by unique_ptr so their addresses survive the vector growing; parents, links
    // and handles keep raw pointers to them.
    Node& child = **subkeys.insert(place, std::make_unique<Node>());
    child.name = name;
    child.parent = &parent;
    return child;
}

// Takes the node out of its parent; it stays alive for the handles that may
// still point at it, and answers them as deleted.
void MemoryKeyStore::Unlink(Node& node) {
    auto& siblings = node.parent->subkeys;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [&node](const auto& child) { return child.get() == &node; });
    node.deleted = true;
    // The pointer moves into graveyard_ before the erase; erasing first would destroy the node
    // under its handles.
    graveyard_.push_back(std::move(*found));
    siblings.erase(found);
}

MemoryKeyStore::Handle* MemoryKeyStore::HandleOf(Key key) {
    const auto found = handles_.find(key);
    // Null tells OpenKey to try `parent` as a root value instead.
    return found == handles_.end() ? nullptr : &found->second;
}

void MemoryKeyStore::AddKey(RootKey root, RegistryView view, const KeyName& path) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Create(root, view, path);
}

void MemoryKeyStore::AddValue(RootKey root, RegistryView view, const KeyName& path,
                              const std::string& name, std::uint32_t type,
                              const std::string& data) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto& values = Create(root, view, path).values;
    // Value names compare ignoring case too; a name keeps its first spelling.
    const KeyName folded(name.begin(), name.end());
    for (Value& value : values)
        if (SameName(KeyName(value.name.begin(), value.name.end()), folded)) {
            value.type = type;
            value.data = data;
            return;
        }
    values.push_back({name, type, data});
}

void MemoryKeyStore::AddString(RootKey root, RegistryView view, const KeyName& path,
                               const std::string& name, const std::string& text) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Text "abc" is stored as 4 bytes.
    AddValue(root, view, path, name, kRegSz, text + '\0');
}

void MemoryKeyStore::AddRawSubkey(RootKey root, RegistryView view, const KeyName& parentPath,
                                  const KeyName& name) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Insert takes the name whole, with no splitting on backslashes and no duplicate check, so
    // "a\b" becomes one subkey.
    Insert(Create(root, view, parentPath), name);
}

void MemoryKeyStore::AddLink(RootKey root, RegistryView view, const KeyName& path,
                             const KeyName& target) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Node& link = Create(root, view, path);
    // The target is created if absent; Find follows linkTarget, while the kRegLink value, with
    // empty data, is what value enumeration reports of the link.
    link.linkTarget = &Create(root, view, target);
    link.values.push_back({"SymbolicLinkValue", kRegLink, std::string()});
}

void MemoryKeyStore::ProtectKey(RootKey root, RegistryView view, const KeyName& path) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Create(root, view, path).protectedKey = true;
}

bool MemoryKeyStore::Exists(RootKey root, RegistryView view, const KeyName& path) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The last link is not followed, so a link whose target was removed still exists.
    return Find(Tree(root, view), path, false) != nullptr;
}

std::vector<KeyName> MemoryKeyStore::SubkeyNames(RootKey root, RegistryView view,
                                                 const KeyName& path) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<KeyName> names;
    // Here the last link is followed, so a link path lists its target's subkeys.
    if (Node* node = Find(Tree(root, view), path, true))
        for (const auto& child : node->subkeys) names.push_back(child->name);
    return names;
}

void MemoryKeyStore::RemoveKey(RootKey root, RegistryView view, const KeyName& path) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Node* node = Find(Tree(root, view), path, false);
    // Removing a link path removes the link, not its target; an empty path reaches the tree root,
    // which has no parent and stays.
    if (node && node->parent) Unlink(*node);
}

RegistryStatus MemoryKeyStore::OpenKey(Key parent, const KeyName& path, RegistryView view,
                                       Access access, Key& key) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Node* from = nullptr;
    // Open handles are tried before root values; when `parent` is a root, `view` picks its tree,
    // while a handle's node is used as it is.
    if (Handle* handle = HandleOf(parent)) {
        from = handle->node;
    } else if (!RootKeyName(static_cast<RootKey>(parent)).empty()) {
        from = &Tree(static_cast<RootKey>(parent), view);
    }
    if (!from || from->deleted) return kRegistryNotFound;
    // Read access follows a final link; any other access opens the link key itself.
    Node* node = Find(*from, path, access == Access::kRead);
    if (!node) return kRegistryNotFound;
    // Protection refuses only delete access; reading a protected key works.
    if (node->protectedKey && access == Access::kDelete) return kRegistryAccessDenied;
    // Handle numbers only grow and are never reused.
    key = nextHandle_++;
    handles_[key] = {node, view};
    return kRegistryOk;
}

void MemoryKeyStore::CloseKey(Key key) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    handles_.erase(key);
}

RegistryStatus MemoryKeyStore::QueryInfo(Key key, KeyInfo& info) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Handle* handle = HandleOf(key);
    if (!handle || handle->node->deleted) return kRegistryNotFound;
    const Node& node = *handle->node;
    // Reset first, so a key with no subkeys or values reports zeros; subkey names count char16_t
    // units, value names and data count bytes.
    info = {};
    info.subkeys = static_cast<std::uint32_t>(node.subkeys.size());
    info.values = static_cast<std::uint32_t>(node.values.size());
    for (const auto& child : node.subkeys)
        info.longestSubkeyName =
            std::max(info.longestSubkeyName, static_cast<std::uint32_t>(child->name.size()));
    for (const Value& value : node.values) {
        info.longestValueName =
            std::max(info.longestValueName, static_cast<std::uint32_t>(value.name.size()));
        info.longestValueData =
            std::max(info.longestValueData, static_cast<std::uint32_t>(value.data.size()));
    }
    return kRegistryOk;
}

RegistryStatus MemoryKeyStore::EnumKey(Key key, std::uint32_t index, KeyName& name) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Handle* handle = HandleOf(key);
    if (!handle || handle->node->deleted) return kRegistryNotFound;
    const auto& subkeys = handle->node->subkeys;
    if (index >= subkeys.size()) return kRegistryNoMoreItems;
    // A name longer than kLongestKeyName gives kRegistryMoreData and leaves `name` untouched, so a
    // caller can skip that index and go on.
    if (subkeys[index]->name.size() > kLongestKeyName) return kRegistryMoreData;
    name = subkeys[index]->name;
    return kRegistryOk;
}

RegistryStatus MemoryKeyStore::EnumValue(Key key, std::uint32_t index, char* name,
                                         std::uint32_t& nameSize, std::uint32_t& type,
                                         std::uint8_t* data, std::uint32_t& dataSize) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Handle* handle = HandleOf(key);
    if (!handle || handle->node->deleted) return kRegistryNotFound;
    const auto& values = handle->node->values;
    if (index >= values.size()) return kRegistryNoMoreItems;
    const Value& value = values[index];
    // As the platform does: a short name buffer reports nothing about the
    // name, a short data buffer reports the size it needs.
    const bool nameFits = value.name.size() + 1 <= nameSize;
    // A null `data` asks only for the size. dataSize gets the needed size even on failure: 10
    // bytes of data with dataSize 8 give kRegistryMoreData and dataSize 10, nothing copied.
    const bool dataFits = !data || value.data.size() <= dataSize;
    dataSize = static_cast<std::uint32_t>(value.data.size());
    if (!nameFits || !dataFits) return kRegistryMoreData;
    std::memcpy(name, value.name.c_str(), value.name.size() + 1);
    if (data && !value.data.empty()) std::memcpy(data, value.data.data(), value.data.size());
    nameSize = static_cast<std::uint32_t>(value.name.size());
    type = value.type;
    return kRegistryOk;
}

RegistryStatus MemoryKeyStore::QueryValue(Key key, const char* name, std::uint32_t& type,
                                          std::uint8_t* data, std::uint32_t& dataSize) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Handle* handle = HandleOf(key);
    if (!handle || handle->node->deleted) return kRegistryNotFound;
    // `name` must not be null; it is matched with the same ASCII folding as key names.
    const std::string wanted(name);
    const KeyName folded(wanted.begin(), wanted.end());
    for (const Value& value : handle->node->values) {
        if (!SameName(KeyName(value.name.begin(), value.name.end()), folded)) continue;
        const bool dataFits = !data || value.data.size() <= dataSize;
        // Unlike EnumValue, type and dataSize are set even when the buffer is short.
        dataSize = static_cast<std::uint32_t>(value.data.size());
        type = value.type;
        if (!dataFits) return kRegistryMoreData;
        if (data && !value.data.empty()) std::memcpy(data, value.data.data(), value.data.size());
        return kRegistryOk;
    }
    return kRegistryNotFound;
}

RegistryStatus MemoryKeyStore::DeleteKey(Key key) {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Handle* handle = HandleOf(key);
    // The handle stays open after a delete; later calls on it answer kRegistryNotFound.
    if (!handle || handle->node->deleted) return kRegistryNotFound;
    Node* node = handle->node;
    // A handle opened for deletion holds the link itself, so deleting through it removes a link,
    // not its target.
    if (node->protectedKey || !node->subkeys.empty() || !node->parent) return kRegistryAccessDenied;
    Unlink(*node);
    return kRegistryOk;
}
