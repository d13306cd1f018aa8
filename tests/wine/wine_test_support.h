#pragma once
// Helpers for tests that run against the real platform under Wine.

#include <windows.h>

#include <string>
#include <vector>

// The tests' fixture folder, as a Windows path.
std::string FixturePath(const std::string& name);
// Imports a REGEDIT4 file with the system's registry editor; true on success.
bool ImportRegistryFile(const std::string& path);
// A text file's lines, without their line ends (CR LF or LF); none when missing.
std::vector<std::string> ReadLines(const std::string& path);
// A path the build names with forward slashes ("Z:/..."), as Windows writes it.
std::string WindowsPath(std::string path);
bool FileExists(const std::string& path);
// Runs a command line and waits for its end; returns its exit code, or -1.
int RunAndWait(const std::string& commandLine);
// The Unix path Wine maps a Windows path to; empty when there is none.
std::string UnixPath(const std::string& path);
// Makes `link` a Unix symbolic link to `target` (Windows paths; the target
// need not exist), as any user of the machine can where Wine's drives are
// Unix folders. True when the link is there. (Wine 8's CreateSymbolicLink
// reports success and makes nothing.)
bool MakeUnixSymbolicLink(const std::string& target, const std::string& link);
// Removes the link itself. (Wine 8's DeleteFile on a Unix symbolic link
// removes the file it leads to and leaves the link.)
bool RemoveUnixSymbolicLink(const std::string& link);
// A new empty folder below the temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }
    void Write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};
