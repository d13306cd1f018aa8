#include "app/banner_host.h"

const MessageHandler<BannerHost> BannerHost::kMessages[] = {
    {WM_SIZE, &BannerHost::OnSize},
    {WM_ERASEBKGND, &BannerHost::OnEraseBackground},
    {kBannerGetPageMessage, &BannerHost::OnGetPage},
    {kBannerSetActivePageMessage, &BannerHost::OnSetActivePage},
    {},
};

void BannerHost::SetActivePage(int index) {
    if (index == activePage_ || index < 0 || index >= static_cast<int>(pages_.size())) return;
    if (activePage_ >= 0) {
        HWND previous = pages_[activePage_];
        ShowWindow(previous, SW_HIDE);
        SendMessageA(previous, kBannerPageDeactivatedMessage, 0, 0);
    }
    HWND page = pages_[index];
    RECT client = {};
    GetClientRect(Handle(), &client);
    MoveWindow(page, 0, 0, client.right, client.bottom, FALSE);
    ShowWindow(page, SW_SHOW);
    activePage_ = index;
    SendMessageA(page, kBannerPageActivatedMessage, 0, 0);
}

bool BannerHost::OnSize(WPARAM, LPARAM lParam, LRESULT& result) {
    if (activePage_ >= 0)
        MoveWindow(pages_[activePage_], 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    result = 0;
    return true;
}

// The page paints the whole strip.
bool BannerHost::OnEraseBackground(WPARAM, LPARAM, LRESULT& result) {
    result = 1;
    return true;
}

bool BannerHost::OnGetPage(WPARAM wParam, LPARAM, LRESULT& result) {
    result = wParam < pages_.size() ? reinterpret_cast<LRESULT>(pages_[wParam]) : 0;
    return true;
}

bool BannerHost::OnSetActivePage(WPARAM wParam, LPARAM, LRESULT& result) {
    SetActivePage(static_cast<int>(wParam));
    result = 0;
    return true;
}
