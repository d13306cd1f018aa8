#pragma once
// The thread's message loop: every message passes the registered filters
// (newest first) before it is dispatched.

#include <windows.h>

#include <vector>

class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    // True when the message was consumed and must not be dispatched.
    virtual bool PreTranslateMessage(MSG& message) = 0;
};

class MessageLoop {
public:
    MessageLoop();  // becomes the calling thread's loop
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The loop registered for the calling thread, or null.
    static MessageLoop* ForThread();

    void AddFilter(MessageFilter* filter) { filters_.push_back(filter); }
    void RemoveFilter(MessageFilter* filter);

    // Runs until WM_QUIT; returns its exit code.
    int Run();
    // Passes the message to the filters; true when one consumed it. For loops
    // that run inside this one, such as waits that keep messages moving.
    bool PreTranslate(MSG& message);

private:
    std::vector<MessageFilter*> filters_;
    MessageLoop* previous_;
};
