#pragma once
// Helpers for the settings tests: files beside the test executable (where
// the program looks for its settings), hidden windows and scoped variables.

#include <windows.h>

#include <string>
#include <vector>
#include "tests/wine/wine_test_support.h"

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);
// A path in the host's file system as Wine shows it on drive Z:.
std::string WindowsPathOf(const std::string& hostPath);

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
