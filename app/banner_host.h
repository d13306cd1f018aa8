#pragma once
// Takes over the banner strip of the main dialog and shows one of its child
// pages at a time, sized to fill the strip.

#include <windows.h>

#include <vector>

#include "framework/message_map.h"
#include "framework/subclassed_window.h"

// Messages the host understands, and those it sends to its pages.
constexpr UINT kBannerGetPage = 7137;        // wParam: index; returns the page or null
constexpr UINT kBannerSetActivePage = 7138;  // wParam: index
constexpr UINT kBannerPageActivated = 7139;  // sent to a page when it is shown
constexpr UINT kBannerPageDeactivated = 7140;

class BannerHost : public SubclassedWindow {
public:
    void AddPage(HWND page) { pages_.push_back(page); }
    void SetActivePage(int index);
    int ActivePage() const { return activePage_; }

protected:
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnSize(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnEraseBackground(WPARAM, LPARAM, LRESULT& result);
    bool OnGetPage(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnSetActivePage(WPARAM wParam, LPARAM, LRESULT& result);

    static const MessageHandler<BannerHost> kMessages[];

    std::vector<HWND> pages_;
    int activePage_ = -1;
};
