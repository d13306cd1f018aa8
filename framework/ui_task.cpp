#include "framework/ui_task.h"

#include <memory>

namespace {
// A full queue empties as its thread runs: worth a few more tries.
constexpr int kPostAttempts = 50;
constexpr DWORD kRetryPause = 20;
}  // namespace

bool PostUiTask(HWND window, std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    for (int attempt = 0; attempt < kPostAttempts && IsWindow(window); ++attempt) {
        if (PostMessageA(window, kRunUiTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get()))) {
            owned.release();  // the window's thread frees it
            return true;
        }
        Sleep(kRetryPause);
    }
    return false;
}

void RunPostedUiTask(LPARAM lParam) {
    const std::unique_ptr<std::function<void()>> task(
        reinterpret_cast<std::function<void()>*>(lParam));
    // An exception (no memory, say) must not cross the window procedure: the
    // task is given up.
    try {
        if (task && *task) (*task)();
    } catch (...) {
    }
}
