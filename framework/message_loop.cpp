/*
 * Keeps one MessageLoop per thread as a thread-local stack. Each new loop becomes current and
 * restores the previous one when destroyed, so loops must be destroyed in reverse order of
 * creation. Run dispatches each message unless a filter, newest first, consumes it.
 */
#include "framework/message_loop.h"

#include <algorithm>

namespace {
thread_local MessageLoop* threadLoop = nullptr;
}  // namespace

MessageLoop::MessageLoop() : previous_(threadLoop) { threadLoop = this; }
MessageLoop::~MessageLoop() { threadLoop = previous_; }

MessageLoop* MessageLoop::ForThread() { return threadLoop; }

void MessageLoop::RemoveFilter(MessageFilter* filter) {
    filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

bool MessageLoop::PreTranslate(MSG& message) {
    // Newest first; a copy, so that a filter may remove itself.
    const std::vector<MessageFilter*> filters(filters_.rbegin(), filters_.rend());
    return std::any_of(filters.begin(), filters.end(),
                       [&](MessageFilter* filter) { return filter->PreTranslateMessage(message); });
}

int MessageLoop::Run() {
    MSG message = {};
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessage returns -1 on an error; the loop retries rather than treating that as
        // WM_QUIT.
        if (got == -1) continue;
        if (!got) return static_cast<int>(message.wParam);
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}
