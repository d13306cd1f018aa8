/*
 * Routes the subclassed banner strip's size and erase messages. The page given to SetPage is
 * stretched to each new client size, and erasing is reported done without painting, so the page
 * alone draws.
 */
#include "app/banner_host.h"

const MessageHandler<BannerHost> BannerHost::kMessages[] = {
    {WM_SIZE, &BannerHost::OnSize},
    {WM_ERASEBKGND, &BannerHost::OnEraseBackground},
    {},
};

void BannerHost::SetPage(HWND page) {
    page_ = page;
    RECT client = {};
    GetClientRect(Handle(), &client);
    MoveWindow(page_, 0, 0, client.right, client.bottom, FALSE);
    ShowWindow(page_, SW_SHOW);
}

bool BannerHost::OnSize(WPARAM, LPARAM lParam, LRESULT& result) {
    if (page_) MoveWindow(page_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    result = 0;
    return true;
}

// The page paints the whole strip.
bool BannerHost::OnEraseBackground(WPARAM, LPARAM, LRESULT& result) {
    result = 1;
    return true;
}
