#include <windows.h>

#include "framework/wow64.h"

#include "framework/system_library.h"

bool RunningUnderWow64() {
    // Looked up at run time: a 32-bit Windows older than XP SP2 lacks the call.
    using IsWow64Call = BOOL(WINAPI*)(HANDLE, BOOL*);
    static const bool wow64 = [] {
        const auto isWow64 =
            FindExport<IsWow64Call>(GetModuleHandleA("kernel32.dll"), "IsWow64Process");
        BOOL result = FALSE;
        return isWow64 && isWow64(GetCurrentProcess(), &result) && result;
    }();
    return wow64;
}
