#pragma once
// A file system held in memory, for finding a command's program without a
// platform. It never offers the program's own folder or the current
// directory: a file "planted" there is simply a relative name in `files`.

#include <set>
#include <string>
#include <vector>

#include "inventory/command_program.h"

struct FakeProgramSearch final : ProgramSearch {
    std::string system = "C:\\Windows\\System32";
    std::string windows = "C:\\Windows";
    std::string path;
    // Paths below `mapFrom` lead below `mapTo` when both are set.
    std::string mapFrom;
    std::string mapTo;
    // Drive letters (upper case) that lead over the network.
    std::string remoteDrives;
    // The code page's lead bytes; the system's when null.
    LeadBytePredicate leadByte = nullptr;
    // Every path IsFile was asked about, in order.
    mutable std::vector<std::string> asked;
    // Every path IsRemote was asked about, in order.
    mutable std::vector<std::string> askedRemote;

    // Names compare ignoring ASCII case, as the platform's file names do.
    static std::string Folded(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    void AddFile(const std::string& file) { files_.insert(Folded(file)); }
    void RemoveFile(const std::string& file) { files_.erase(Folded(file)); }
    // Whether the file is there, without counting as a question.
    bool Holds(const std::string& file) const { return files_.count(Folded(file)) != 0; }

    bool IsFile(const std::string& file) const override {
        asked.push_back(file);
        return files_.count(Folded(file)) != 0;
    }
    std::string SystemDirectory() const override { return system; }
    std::string WindowsDirectory() const override { return windows; }
    std::string PathVariable() const override { return path; }
    // Knows the one reference the cases use.
    std::string ExpandEnvironment(const std::string& text) const override {
        const std::string reference = "%SystemRoot%";
        const auto at = text.find(reference);
        return at == std::string::npos ? text
                                       : text.substr(0, at) + windows +
                                             ExpandEnvironment(text.substr(at + reference.size()));
    }
    bool IsRemote(const std::string& file) const override {
        askedRemote.push_back(file);
        if (IsNetworkPath(file)) return true;
        return file.size() >= 2 && file[1] == ':' &&
               remoteDrives.find(Folded(file.substr(0, 1))) != std::string::npos;
    }
    std::string MapPath(const std::string& file) const override {
        if (mapFrom.empty() || Folded(file.substr(0, mapFrom.size())) != Folded(mapFrom))
            return file;
        return mapTo + file.substr(mapFrom.size());
    }
    LeadBytePredicate LeadByte() const override {
        return leadByte ? leadByte : ProgramSearch::LeadByte();
    }

private:
    std::set<std::string> files_;
};

// "X:\..." or "X:/..." or two leading separators: the only kind of path the
// search may ever ask about.
inline bool IsFullyQualifiedPath(const std::string& file) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (file.size() >= 2 && separator(file[0]) && separator(file[1])) return true;
    const char drive = file.empty() ? '\0' : file[0];
    const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
    return file.size() >= 3 && letter && file[1] == ':' && separator(file[2]);
}
