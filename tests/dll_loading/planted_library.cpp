// A library planted beside a program under the name of a system library. When
// a loader maps it, it leaves "<its own file name>.loaded" beside itself and
// refuses to load, so a test can tell that it was taken and nothing of it runs
// on.

#include <windows.h>

namespace {

constexpr char kMarkerSuffix[] = ".loaded";

void LeaveMarker(HINSTANCE self) {
    char path[MAX_PATH + sizeof kMarkerSuffix] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    lstrcatA(path, kMarkerSuffix);
    const HANDLE marker =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    LeaveMarker(self);
    return FALSE;
}
