#pragma once
// Helpers for the settings tests: files beside the test executable (where
// the program looks for its settings), hidden windows and scoped variables.

#include <windows.h>

#include <string>
#include <vector>
#include "tests/wine/wine_test_support.h"

// The whole file, byte for byte, up to a few megabytes (a device such as
// /dev/full never ends); empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// The names in a folder, folders included, sorted.
std::vector<std::string> FolderListing(const std::string& folder);
// A "file:" URL for a Windows path, as an external entity names a file.
std::string FileUrl(const std::string& windowsPath);
// A document whose internal subset declares ten levels of entities, each
// level ten references to the one below, so that "&lol9;" in `body` stands
// for a billion "lol"s.
std::string EntityExpansionBomb(const std::string& root, const std::string& body);

// A file in the executable's folder, absent at the start and removed at the
// end, so that each test starts from nothing.
class FileBesideExecutable {
public:
    explicit FileBesideExecutable(const std::string& name);
    ~FileBesideExecutable();
    FileBesideExecutable(const FileBesideExecutable&) = delete;
    FileBesideExecutable& operator=(const FileBesideExecutable&) = delete;
    const std::string& Path() const { return path_; }
    void Write(const std::string& content) const;

private:
    std::string path_;
};

// A hidden top-level window of a system class, destroyed with its owner.
class TestWindow {
public:
    TestWindow(const char* windowClass, DWORD style);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    HWND window_ = nullptr;
};

// An environment variable of this process, set for a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
};
