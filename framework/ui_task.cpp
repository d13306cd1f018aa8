#include "framework/ui_task.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

// A full queue empties as its thread runs: worth a few more tries.
constexpr int kPostAttempts = 50;
constexpr DWORD kRetryPause = 20;

using Task = std::function<void()>;

struct QueuedTask {
    unsigned long long number;  // in the order posted, over all windows
    Task task;
};

// Every open queue by its window. Windows and their threads come and go while
// workers post: one lock guards them all.
class UiTaskQueues {
public:
    static UiTaskQueues& Instance() {
        static UiTaskQueues queues;
        return queues;
    }

    void Open(HWND window) {
        const std::lock_guard<std::mutex> lock(mutex_);
        queues_[window].clear();
    }

    void Close(HWND window) {
        std::deque<QueuedTask> dropped;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto found = queues_.find(window);
            if (found == queues_.end()) return;
            dropped = std::move(found->second);
            queues_.erase(found);
        }
        // The tasks' captures are released outside the lock.
    }

    // The task's number in the queue; 0 when the window has no queue.
    unsigned long long Push(HWND window, Task task) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queues_.find(window);
        if (found == queues_.end()) return 0;
        found->second.push_back({++lastNumber_, std::move(task)});
        return lastNumber_;
    }

    // Takes the oldest task, if any; one at a time, so that a task that
    // pumps messages (a modal loop) leaves the later ones in order.
    bool Pop(HWND window, Task& task) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queues_.find(window);
        if (found == queues_.end() || found->second.empty()) return false;
        task = std::move(found->second.front().task);
        found->second.pop_front();
        return true;
    }

    // Takes the task out again while it still waits: for a post that could
    // not be announced.
    void Remove(HWND window, unsigned long long number) {
        Task dropped;
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = queues_.find(window);
        if (found == queues_.end()) return;
        for (auto queued = found->second.begin(); queued != found->second.end(); ++queued) {
            if (queued->number != number) continue;
            dropped = std::move(queued->task);
            found->second.erase(queued);
            return;
        }
    }

private:
    UiTaskQueues() = default;

    std::mutex mutex_;
    std::map<HWND, std::deque<QueuedTask>> queues_;
    unsigned long long lastNumber_ = 0;
};

}  // namespace

void OpenUiTaskQueue(HWND window) { UiTaskQueues::Instance().Open(window); }

void CloseUiTaskQueue(HWND window) { UiTaskQueues::Instance().Close(window); }

bool PostUiTask(HWND window, std::function<void()> task) {
    UiTaskQueues& queues = UiTaskQueues::Instance();
    const unsigned long long number = queues.Push(window, std::move(task));
    if (number == 0) return false;
    for (int attempt = 0; attempt < kPostAttempts && IsWindow(window); ++attempt) {
        if (PostMessageA(window, kRunUiTaskMessage, 0, 0)) return true;
        Sleep(kRetryPause);
    }
    queues.Remove(window, number);
    return false;
}

void RunPostedUiTasks(HWND window) {
    Task task;
    while (UiTaskQueues::Instance().Pop(window, task)) {
        // An exception (no memory, say) must not cross the window procedure:
        // the task is given up, the later ones still run.
        try {
            if (task) task();
        } catch (...) {
        }
        task = nullptr;
    }
}
