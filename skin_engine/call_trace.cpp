/*
 * Writes test trace lines and picks one call to fail, both steered by environment variables read
 * afresh on each call; an unset variable or an unopenable file just does nothing.
 */
#include "skin_engine/call_trace.h"

#include <windows.h>

#include "framework/unique_handle.h"

namespace {

constexpr char kTraceVariable[] = "UNINSTALLER_SKIN_TRACE";
constexpr char kFailVariable[] = "UNINSTALLER_SKIN_FAIL";

// Read at each call, so a test may change it between calls.
std::string Variable(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    // A missing variable and a value of MAX_PATH characters or more both count as unset, because
    // for a value too long GetEnvironmentVariableA returns the needed size.
    return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string();
}

}  // namespace

void TraceCall(const std::string& line) {
    const std::string path = Variable(kTraceVariable);
    if (path.empty()) return;
    // With FILE_APPEND_DATA alone every write lands at the file's end; OPEN_ALWAYS creates the
    // file for the first line.
    const HANDLE opened =
        CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return;
    const UniqueKernelHandle file(opened);
    const std::string record = line + "\n";
    DWORD written = 0;
    WriteFile(file.get(), record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
}

bool CallShouldFail(const char* call) { return Variable(kFailVariable) == call; }
