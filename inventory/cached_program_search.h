#pragma once
// Finding programs for a run of many commands in a row (a scan): the file
// system is asked about each path once. A machine's many Windows Installer
// registrations all name the same program.

#include <map>
#include <string>

#include "inventory/command_program.h"

class CachedProgramSearch final : public ProgramSearch {
public:
    // The folders and PATH are asked for once, now.
    explicit CachedProgramSearch(const ProgramSearch& search);

    bool IsFile(const std::string& path) const override;
    std::string SystemDirectory() const override { return systemDirectory_; }
    std::string WindowsDirectory() const override { return windowsDirectory_; }
    std::string PathVariable() const override { return pathVariable_; }
    std::string ExpandEnvironment(const std::string& text) const override {
        return search_.ExpandEnvironment(text);
    }
    std::string MapPath(const std::string& path) const override { return search_.MapPath(path); }
    // Asks once per drive letter; a UNC path is remote without asking.
    bool IsRemote(const std::string& path) const override;

private:
    const ProgramSearch& search_;
    std::string systemDirectory_;
    std::string windowsDirectory_;
    std::string pathVariable_;
    // By the path in lower case: file names compare ignoring case.
    mutable std::map<std::string, bool> files_;
    // By the drive letter in upper case.
    mutable std::map<char, bool> remoteDrives_;
};
