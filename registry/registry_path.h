#pragma once
// The registry's predefined root keys and their full names, which begin the
// key paths the program shows and types ("HKEY_LOCAL_MACHINE\SOFTWARE\Vendor").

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
