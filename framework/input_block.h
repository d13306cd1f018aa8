#pragma once
// Keeps a window from taking input while its thread waits for something the
// user must not interrupt: an uninstaller, a scan, the registry editor being
// driven. Blocks nest; the window takes input again when the last one goes.

#include <windows.h>

class InputBlock {
public:
    explicit InputBlock(HWND window);
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    HWND window_;
};
