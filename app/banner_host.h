#pragma once
// Takes over the banner strip of the main dialog and shows one of its child
// pages at a time, sized to fill the strip.

#include <windows.h>

#include <vector>

#include "framework/message_map.h"
#include "framework/subclassed_window.h"
#include "framework/window_messages.h"

class BannerHost : public MessageRouter<BannerHost, SubclassedWindow> {
public:
    void AddPage(HWND page) { pages_.push_back(page); }
    void SetActivePage(int index);
    int ActivePage() const { return activePage_; }

private:
    bool OnSize(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnEraseBackground(WPARAM, LPARAM, LRESULT& result);
    bool OnGetPage(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnSetActivePage(WPARAM wParam, LPARAM, LRESULT& result);

    friend class MessageRouter<BannerHost, SubclassedWindow>;
    static const MessageHandler<BannerHost> kMessages[];

    std::vector<HWND> pages_;
    int activePage_ = -1;
};
