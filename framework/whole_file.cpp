#include "framework/whole_file.h"

#include <windows.h>

#include "framework/unique_handle.h"

namespace {

// Names tried for the temporary file before giving up.
constexpr int kNameAttempts = 16;

// A file of that name that did not exist before; empty when none could be made.
UniqueKernelHandle CreateNewFile(const std::string& path) {
    // Shared for deletion only, which the rename needs: until then nobody
    // else opens the file.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return UniqueKernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::string temporary;
    UniqueKernelHandle file;
    for (int attempt = 0; attempt < kNameAttempts && !file; ++attempt) {
        temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(GetTickCount() + attempt) + ".tmp";
        file = CreateNewFile(temporary);
    }
    if (!file) return false;
    const DWORD size = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    bool whole = WriteFile(file.get(), bytes.data(), size, &written, nullptr) && written == size &&
                 FlushFileBuffers(file.get());
    file.reset();
    whole = whole && MoveFileExA(temporary.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!whole) DeleteFileA(temporary.c_str());
    return whole;
}
