/*
 * Sizes the buffer from the reported length plus one for the terminating zero, and keeps only the
 * characters that were actually copied.
 */
#include "framework/window_text.h"

#include <vector>

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}
