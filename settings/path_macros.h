#pragma once
// Folder macros such as "%ModulePath%" and environment references such as
// "%SystemRoot%" in paths, expanded.

#include <map>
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

// Both substitutions, folder macros first, with the tables built once: for a
// run of many texts, such as every icon source of a scan.
class PathExpander {
public:
    explicit PathExpander(const MacroPlatform& platform);
    std::string Expand(const std::string& text) const;

private:
    std::map<std::string, std::string> folders_;
    std::map<std::string, std::string> environment_;
    LeadBytePredicate isLeadByte_;
};

std::string SubstituteFolderMacros(const std::string& text, const MacroPlatform& platform);
std::string SubstituteEnvironmentMacros(const std::string& text, const MacroPlatform& platform);
std::string SubstituteFolderMacros(const std::string& text);
std::string SubstituteEnvironmentMacros(const std::string& text);
