/*
 * Counts nested blocks in a window property, so that only the first block disables the window and
 * only the last one re-enables it and removes the property.
 */
#include "framework/input_block.h"

namespace {
// How many blocks a window has, kept with the window itself.
constexpr char kBlockCount[] = "Uninstaller.InputBlocks";

UINT_PTR BlockCount(HWND window) {
    return reinterpret_cast<UINT_PTR>(GetPropA(window, kBlockCount));
}
}  // namespace

InputBlock::InputBlock(HWND window) : window_(IsWindow(window) ? window : nullptr) {
    if (!window_) return;
    const UINT_PTR count = BlockCount(window_);
    SetPropA(window_, kBlockCount, reinterpret_cast<HANDLE>(count + 1));
    if (count == 0) EnableWindow(window_, FALSE);
}

InputBlock::~InputBlock() {
    // There is nothing to undo when the window was destroyed in the meantime.
    if (!window_ || !IsWindow(window_)) return;
    const UINT_PTR count = BlockCount(window_);
    if (count > 1) {
        SetPropA(window_, kBlockCount, reinterpret_cast<HANDLE>(count - 1));
        return;
    }
    RemovePropA(window_, kBlockCount);
    EnableWindow(window_, TRUE);
}
