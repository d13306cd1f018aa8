/*
 * Implements the settings tests' helpers with plain Win32 and standard-library calls: whole-file
 * reads, sorted folder listings, file URLs and an entity-expansion document. FileBesideExecutable,
 * TestWindow and ScopedVariable each undo in their destructor what their constructor set up, so a
 * test leaves no file, window or environment variable behind.
 */
#include "tests/settings/settings_test_support.h"

#include <algorithm>
#include <fstream>

#include "settings/module_paths.h"

std::string ReadWholeFile(const std::string& path) {
    // The cap is 4 << 20 = 4,194,304 bytes. A longer file is cut there, and a file that does not
    // open leaves gcount at zero, so the result is empty.
    constexpr size_t kLargestRead = 4 << 20;
    std::ifstream file(path, std::ios::binary);
    std::string content(kLargestRead, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(file.gcount()));
    return content;
}

std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The "\\*" pattern matches every entry, so "." and ".." come back too and are dropped below.
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileUrl(const std::string& windowsPath) {
    std::string url = "file:///" + windowsPath;
    for (char& c : url)
        if (c == '\\') c = '/';
    return url;
}

std::string EntityExpansionBomb(const std::string& root, const std::string& body) {
    std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [\n";
    document += "  <!ENTITY lol \"lol\">\n";
    std::string below = "lol";
    for (int level = 1; level <= 9; ++level) {
        const std::string name = "lol" + std::to_string(level);
        document += "  <!ENTITY " + name + " \"";
        // Each level is ten references to the one below: lol1 stands for 10 "lol"s, lol2 for 100,
        // and lol9 for 10^9.
        for (int i = 0; i < 10; ++i) document += "&" + below + ";";
        document += "\">\n";
        below = name;
    }
    return document + "]>\n" + body;
}

FileBesideExecutable::FileBesideExecutable(const std::string& name)
    : path_(ModuleFolder() + "\\" + name) {
    // Deleting first clears a file left by an earlier run.
    DeleteFileA(path_.c_str());
}

FileBesideExecutable::~FileBesideExecutable() { DeleteFileA(path_.c_str()); }

void FileBesideExecutable::Write(const std::string& content) const {
    std::ofstream(path_, std::ios::binary) << content;
}

TestWindow::TestWindow(const char* windowClass, DWORD style)
    : window_(CreateWindowExA(0, windowClass, "", style, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr)) {}

TestWindow::~TestWindow() {
    if (window_) DestroyWindow(window_);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name_(name) {
    SetEnvironmentVariableA(name, value.c_str());
}

ScopedVariable::~ScopedVariable() { SetEnvironmentVariableA(name_.c_str(), nullptr); }
