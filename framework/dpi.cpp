#include "framework/dpi.h"

#include "framework/system_library.h"

namespace {

// Exports of user32 that older systems lack; user32 is mapped in every
// process that has windows, so finding them loads nothing.
template <typename Function>
Function User32Export(const char* name) {
    return FindExport<Function>(GetModuleHandleA("user32.dll"), name);
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDefaultDpi;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

// SetDialogDpiChangeBehavior's DDC_DISABLE_ALL.
constexpr int kDialogDpiChangesOff = 0x0001;

}  // namespace

int ScaleForDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, kDefaultDpi); }

int WindowDpi(HWND window) {
    using ForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = User32Export<ForWindow>("GetDpiForWindow");
    if (forWindow && window) {
        if (const UINT dpi = forWindow(window)) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

int SystemMetricForDpi(int metric, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = User32Export<ForDpi>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(metric, static_cast<UINT>(dpi));
    // Without it there is one scale, the system's.
    return MulDiv(GetSystemMetrics(metric), dpi, ScreenDpi());
}

void HandleDpiChangesOfDialogItself(HWND dialog) {
    using SetBehavior = BOOL(WINAPI*)(HWND, int, int);
    static const auto setBehavior = User32Export<SetBehavior>("SetDialogDpiChangeBehavior");
    if (setBehavior) setBehavior(dialog, kDialogDpiChangesOff, kDialogDpiChangesOff);
}
