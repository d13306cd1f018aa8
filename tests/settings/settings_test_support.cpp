#include "tests/settings/settings_test_support.h"

#include <fstream>
#include <sstream>

#include "settings/path_macros.h"

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string WindowsPathOf(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

FileBesideExecutable::FileBesideExecutable(const std::string& name)
    : path_(ModuleFolder() + "\\" + name) {
    DeleteFileA(path_.c_str());
}

FileBesideExecutable::~FileBesideExecutable() {
    DeleteFileA(path_.c_str());
}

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

ScopedVariable::~ScopedVariable() {
    SetEnvironmentVariableA(name_.c_str(), nullptr);
}
