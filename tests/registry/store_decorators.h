#pragma once
// Key stores that wrap another one, to make the registry misbehave the way
// real machines do, or to watch what the code under test asks of it.

#include <functional>

#include "registry/key_store.h"

class ForwardingStore : public KeyStore {
public:
    explicit ForwardingStore(KeyStore& inner) : inner_(inner) {}
    RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view, Access access,
                           Key& key) override {
        return inner_.OpenKey(parent, path, view, access, key);
    }
    void CloseKey(Key key) override { inner_.CloseKey(key); }
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override {
        return inner_.QueryInfo(key, info);
    }
    RegistryStatus EnumKey(Key key, std::uint32_t index, KeyName& name) override {
        return inner_.EnumKey(key, index, name);
    }
    RegistryStatus EnumValue(Key key, std::uint32_t index, char* name, std::uint32_t& nameSize,
                             std::uint32_t& type, std::uint8_t* data,
                             std::uint32_t& dataSize) override {
        return inner_.EnumValue(key, index, name, nameSize, type, data, dataSize);
    }
    RegistryStatus QueryValue(Key key, const char* name, std::uint32_t& type, std::uint8_t* data,
                              std::uint32_t& dataSize) override {
        return inner_.QueryValue(key, name, type, data, dataSize);
    }
    RegistryStatus DeleteKey(Key key) override { return inner_.DeleteKey(key); }

private:
    KeyStore& inner_;
};

// Counts the keys open at any moment and the deletions asked for.
class CountingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view, Access access,
                           Key& key) override {
        const RegistryStatus status = ForwardingStore::OpenKey(parent, path, view, access, key);
        if (status == kRegistryOk) ++openKeys;
        return status;
    }
    void CloseKey(Key key) override {
        --openKeys;
        ForwardingStore::CloseKey(key);
    }
    RegistryStatus DeleteKey(Key key) override {
        ++deletions;
        return ForwardingStore::DeleteKey(key);
    }
    int openKeys = 0;
    int deletions = 0;
};

// Reports every key as holding no values, as a key whose values grow between
// its measuring and their reading would: every read finds its buffer short.
class UnderReportingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    RegistryStatus QueryInfo(Key key, KeyInfo& info) override {
        const RegistryStatus status = ForwardingStore::QueryInfo(key, info);
        info.longestValueName = 0;
        info.longestValueData = 0;
        return status;
    }
};

// Runs `beforeOpen` with each path opened below an open key, before the open:
// lets a test remove the key at that moment, as another program might.
class InterceptingStore final : public ForwardingStore {
public:
    InterceptingStore(KeyStore& inner, std::function<void(const KeyName&)> beforeOpen)
        : ForwardingStore(inner), beforeOpen_(std::move(beforeOpen)) {}
    RegistryStatus OpenKey(Key parent, const KeyName& path, RegistryView view, Access access,
                           Key& key) override {
        if (RootKeyName(static_cast<RootKey>(parent)).empty()) beforeOpen_(path);
        return ForwardingStore::OpenKey(parent, path, view, access, key);
    }

private:
    std::function<void(const KeyName&)> beforeOpen_;
};
