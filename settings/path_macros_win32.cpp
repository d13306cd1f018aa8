/*
 * Answers the macro substitutions' platform queries from Windows and offers process-wide
 * substitutions bound to a single platform object.
 */
#include <windows.h>

#include "framework/system_folders.h"
#include "framework/system_library.h"
#include "settings/module_paths.h"
#include "settings/path_macros.h"

namespace {

constexpr DWORD kPathBufferSize = MAX_PATH;

template <typename Query>
std::string QueryFolder(Query query) {
    char buffer[kPathBufferSize] = {};
    query(buffer, kPathBufferSize);
    // Forcing the last byte to zero keeps a path that fills the buffer terminated within it.
    buffer[kPathBufferSize - 1] = '\0';
    return buffer;
}

class Win32MacroPlatform final : public MacroPlatform {
public:
    std::string WindowsDirectory() const override { return SharedWindowsFolder(); }
    std::string SystemDirectory() const override { return SystemFolder(); }
    std::string TempDirectory() const override {
        return QueryFolder([](char* b, DWORD n) { GetTempPathA(n, b); });
    }
    // shfolder.dll is loaded from the system folder for each query and released
    // again, so that a missing library costs nothing but the folders it would
    // have named; each folder is asked for once (FolderMacros keeps it).
    std::string ShellFolder(int csidl) const override {
        using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
        const UniqueLibrary library = LoadSystemLibrary("shfolder.dll");
        // When the export cannot be found, the folder reads as empty and its macro stays
        // unexpanded.
        const auto query = FindExport<GetFolderPath>(library.get(), "SHGetFolderPathA");
        if (!query) return {};
        // SHGetFolderPathA takes no size, so the size argument goes unused; the call expects a
        // buffer of MAX_PATH characters, which kPathBufferSize is.
        return QueryFolder([&](char* b, DWORD) { query(nullptr, csidl, nullptr, 0, b); });
    }
    std::string ModuleFilePath() const override { return ::ModuleFilePath(); }
    std::string EnvironmentBlock() const override {
        char* block = GetEnvironmentStrings();
        if (!block) return {};
        const char* end = block;
        while (*end) end += lstrlenA(end) + 1;
        std::string copy(const_cast<const char*>(block), end + 1);
        FreeEnvironmentStringsA(block);
        return copy;
    }
};

}  // namespace

const MacroPlatform& SystemMacroPlatform() {
    static const Win32MacroPlatform platform;
    return platform;
}

std::string SubstituteFolderMacros(const std::string& text) {
    // A single FolderMacros serves the process, so each folder is asked of Windows at most once,
    // however many texts are expanded.
    static const FolderMacros folders(SystemMacroPlatform());
    return folders.Substitute(text);
}

std::string SubstituteEnvironmentMacros(const std::string& text) {
    return SubstituteEnvironmentMacros(text, SystemMacroPlatform());
}
