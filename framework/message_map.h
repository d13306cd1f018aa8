#pragma once
// Declarative routing of window messages: each class lists, in one table,
// which member handles which message.

#include <windows.h>

#include <cstddef>

// A handler returns true when it handled the message and set `result`;
// false sends the message on to the default processing.
template <typename Owner>
struct MessageHandler {
    UINT message;
    bool (Owner::*handle)(WPARAM wParam, LPARAM lParam, LRESULT& result);
};

template <typename Owner, std::size_t N>
bool RouteMessage(Owner& owner, const MessageHandler<Owner> (&table)[N], UINT message,
                  WPARAM wParam, LPARAM lParam, LRESULT& result) {
    for (const MessageHandler<Owner>& entry : table)
        if (entry.message == message) return (owner.*entry.handle)(wParam, lParam, result);
    return false;
}

// Notifications that a parent sends back to the child that raised them, with
// this offset added to the message number.
constexpr UINT kReflectedMessageBase = 0x2000;

// Sends owner-draw, notification, command, scroll, colour and parent-notify
// messages of a child back to that child. True when the message was one of them
// and a child took it.
bool ReflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
