#pragma once
// Declarative routing of window messages: each class lists, in one table,
// which member handles which message.

#include <windows.h>

#include "framework/ui_task.h"

// A handler returns true when it handled the message and set `result`;
// false sends the message on to the default processing.
template <typename Owner>
struct MessageHandler {
    UINT message;
    bool (Owner::*handle)(WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// Gives a window class (`Owner`, derived from this) its message handling from
// one table: `Owner::kMessages` routes each message to one member, and ends
// with an empty entry ({}), so that it can be declared without its size; a message
// the table does not hold goes to `Owner::RouteUnlisted`, which by default
// sends it on to the window's previous or default processing. `Window` is the
// framework's base that delivers the messages (Dialog, SubclassedWindow). The
// owner befriends this class, so that its table and handlers stay private.
template <typename Owner, typename Window>
class MessageRouter : public Window {
protected:
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) final {
        // Work handed over by other threads runs the same way in every window,
        // from the window's own queue: the message's parameters mean nothing.
        if (message == kRunUiTaskMessage) {
            RunPostedUiTasks(this->Handle());
            result = 0;
            return true;
        }
        Owner& owner = static_cast<Owner&>(*this);
        // No exception (no memory, say) crosses the window procedure: the
        // message gets the default processing instead.
        try {
            for (const MessageHandler<Owner>* entry = Owner::kMessages; entry->handle; ++entry)
                if (entry->message == message)
                    return (owner.*entry->handle)(wParam, lParam, result);
            return owner.RouteUnlisted(message, wParam, lParam, result);
        } catch (...) {
            return false;
        }
    }
    bool RouteUnlisted(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
};

// Notifications that a parent sends back to the child that raised them, with
// this offset added to the message number.
constexpr UINT kReflectedMessageBase = 0x2000;

// Sends owner-draw, notification, command, scroll, colour and parent-notify
// messages of a child back to that child. True when the message was one of them
// and a child took it.
bool ReflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Whether the calling thread is reflecting this very message (the reflected
// number and parameter) right now. A child's handler takes a reflected
// message's pointer only then: the same number with any parameter can come
// from another program, and is then no pointer of this one.
bool IsReflecting(UINT reflectedMessage, LPARAM lParam);
