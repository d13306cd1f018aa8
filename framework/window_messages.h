#pragma once
// The program's own window messages, each in one place.

#include <windows.h>

// Posted to a window to run the tasks queued for it on the window's thread
// (framework/ui_task.h); its parameters mean nothing.
constexpr UINT kRunUiTaskMessage = WM_APP + 1;

// The banner host's pages: the first parameter of the first two is a page's
// index; the pages hear when they are shown and hidden.
constexpr UINT kBannerGetPageMessage = 7137;  // returns the page, or null
constexpr UINT kBannerSetActivePageMessage = 7138;
constexpr UINT kBannerPageActivatedMessage = 7139;
constexpr UINT kBannerPageDeactivatedMessage = 7140;
