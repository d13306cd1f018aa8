#pragma once
// Registry locations written as text: a full root name, a backslash and the
// subkey path, for example "HKEY_LOCAL_MACHINE\SOFTWARE\Vendor".

#include <cstdint>
#include <string>

// The platform's predefined root key handle values; 0 is no root.
using RootKey = std::uint32_t;

constexpr RootKey kNoRoot = 0;
constexpr RootKey kClassesRoot = 0x80000000;
constexpr RootKey kCurrentUser = 0x80000001;
constexpr RootKey kLocalMachine = 0x80000002;
constexpr RootKey kUsers = 0x80000003;
constexpr RootKey kPerformanceData = 0x80000004;
constexpr RootKey kCurrentConfig = 0x80000005;
constexpr RootKey kDynData = 0x80000006;

// The full name of a root ("HKEY_LOCAL_MACHINE"), or "" for any other value.
std::string RootKeyName(RootKey root);
// The root named by the text, ignoring case; short forms such as HKLM are not known.
RootKey ParseRootKey(const std::string& text);
// Splits "root\subkey"; backslashes at both ends are ignored. False when the
// root is not known.
bool SplitRegistryPath(const std::string& path, RootKey& root, std::string& subkey);
