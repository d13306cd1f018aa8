#include "framework/message_loop.h"

#include <algorithm>

namespace {
thread_local MessageLoop* threadLoop = nullptr;

template <typename T>
void Remove(std::vector<T*>& items, T* item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

// Messages after which the queue is worth an idle pass: not the frequent ones
// that change nothing.
bool EndsBusyPeriod(const MSG& message) {
    switch (message.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_PAINT:
        case 0x0118:  // the system caret blink timer
            return false;
        default:
            return true;
    }
}
}  // namespace

MessageLoop::MessageLoop() : previous_(threadLoop) { threadLoop = this; }
MessageLoop::~MessageLoop() { threadLoop = previous_; }

MessageLoop* MessageLoop::ForThread() { return threadLoop; }

void MessageLoop::RemoveFilter(MessageFilter* filter) { Remove(filters_, filter); }
void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { Remove(idleHandlers_, handler); }

bool MessageLoop::PreTranslate(MSG& message) {
    // Newest first; a copy, so that a filter may remove itself.
    const std::vector<MessageFilter*> filters(filters_.rbegin(), filters_.rend());
    return std::any_of(filters.begin(), filters.end(),
                       [&](MessageFilter* filter) { return filter->PreTranslateMessage(message); });
}

bool MessageLoop::RunIdleHandlers() {
    bool more = false;
    const std::vector<IdleHandler*> handlers = idleHandlers_;
    for (IdleHandler* handler : handlers) more |= handler->OnIdle();
    return more;
}

int MessageLoop::Run() {
    MSG message = {};
    bool idle = true;
    for (;;) {
        while (idle && !PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE))
            idle = RunIdleHandlers();
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) continue;
        if (!got) return static_cast<int>(message.wParam);
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (EndsBusyPeriod(message)) idle = true;
    }
}
