#pragma once
// Takes over the banner strip of the main dialog and keeps the strip's page
// (the help strip) sized to fill it.

#include <windows.h>

#include "framework/message_map.h"
#include "framework/subclassed_window.h"

class BannerHost : public MessageRouter<BannerHost, SubclassedWindow> {
public:
    // Shows the page over the whole strip, from now on at the strip's size.
    void SetPage(HWND page);

private:
    bool OnSize(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnEraseBackground(WPARAM, LPARAM, LRESULT& result);

    friend class MessageRouter<BannerHost, SubclassedWindow>;
    static const MessageHandler<BannerHost> kMessages[];

    HWND page_ = nullptr;
};
