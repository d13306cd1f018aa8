#pragma once
// Folder macros such as "%ModulePath%" and environment references such as
// "%SystemRoot%" in paths, expanded.

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "text/ansi_text.h"

// What the substitutions ask of the platform. Each query answers afresh; an
// empty text stands for a failed query.
class MacroPlatform {
public:
    virtual ~MacroPlatform() = default;
    virtual std::string WindowsDirectory() const = 0;
    virtual std::string SystemDirectory() const = 0;
    virtual std::string TempDirectory() const = 0;
    // A shell folder by CSIDL number, its current path, not created.
    virtual std::string ShellFolder(int csidl) const = 0;
    virtual std::string ModuleFilePath() const = 0;
    // The environment block: "name=value" strings, each ended by a zero
    // byte, the block ended by an empty string.
    virtual std::string EnvironmentBlock() const = 0;
    // Which bytes open a double-byte character in the texts' code page.
    virtual LeadBytePredicate LeadByte() const { return IsAnsiLeadByte; }
};

constexpr int kCsidlPersonal = 5;
constexpr int kCsidlAppData = 26;
constexpr int kCsidlCommonAppData = 35;

// The running system's platform (Windows only).
const MacroPlatform& SystemMacroPlatform();

// The folders the folder macros name, each asked of the platform the first
// time a text names it and kept from then on: a text that names none asks
// for none (the shell folders load a library). Safe to share between threads.
class FolderMacros {
public:
    explicit FolderMacros(const MacroPlatform& platform) : platform_(platform) {}
    std::string Substitute(const std::string& text) const;

    // The folders a macro can name.
    enum Folder { kWindows, kTemp, kSystem, kModule, kPersonal, kAppData, kCommonAppData, kCount };

private:
    std::string FolderPath(Folder folder) const;

    const MacroPlatform& platform_;
    mutable std::mutex mutex_;
    mutable std::array<std::optional<std::string>, kCount> folders_;
};

// Both substitutions, folder macros first, with the tables built once and
// only as far as the texts need them: for a run of many texts, such as every
// icon source of a scan.
class PathExpander {
public:
    explicit PathExpander(const MacroPlatform& platform);
    std::string Expand(const std::string& text) const;

private:
    FolderMacros folders_;
    const MacroPlatform& platform_;
    mutable std::once_flag environmentRead_;
    mutable std::map<std::string, std::string> environment_;
    LeadBytePredicate isLeadByte_;
};

std::string SubstituteFolderMacros(const std::string& text, const MacroPlatform& platform);
std::string SubstituteEnvironmentMacros(const std::string& text, const MacroPlatform& platform);
// With the running system's folders, asked once for the process.
std::string SubstituteFolderMacros(const std::string& text);
std::string SubstituteEnvironmentMacros(const std::string& text);
