#pragma once
// Finding programs without the network: for a scan and for icons, which run
// for every registration and must never wait for a server that does not
// answer. A file on another machine or a remote drive counts as missing.

#include "inventory/command_program.h"

class LocalFilesOnly final : public ProgramSearch {
public:
    explicit LocalFilesOnly(const ProgramSearch& search) : search_(search) {}

    bool IsFile(const std::string& path) const override {
        return !search_.IsRemote(path) && search_.IsFile(path);
    }
    std::string SystemDirectory() const override { return search_.SystemDirectory(); }
    std::string WindowsDirectory() const override { return search_.WindowsDirectory(); }
    std::string PathVariable() const override { return search_.PathVariable(); }
    std::string ExpandEnvironment(const std::string& text) const override {
        return search_.ExpandEnvironment(text);
    }
    std::string MapPath(const std::string& path) const override { return search_.MapPath(path); }
    bool IsRemote(const std::string& path) const override { return search_.IsRemote(path); }
    LeadBytePredicate LeadByte() const override { return search_.LeadByte(); }

private:
    const ProgramSearch& search_;
};
