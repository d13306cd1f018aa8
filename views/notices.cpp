/*
 * Both message boxes take their caption from the language table's application name, so notices and
 * questions share one title and differ only in their buttons and result.
 */
#include "views/notices.h"

#include "settings/language_table.h"

namespace {
constexpr UINT kNoticeStyle = MB_OK | MB_ICONINFORMATION;
constexpr UINT kQuestionStyle = MB_OKCANCEL | MB_ICONINFORMATION;
}  // namespace

void ShowNotice(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), GetText("_AppName").c_str(), kNoticeStyle);
}

bool AskOkCancel(HWND owner, const std::string& text) {
    return MessageBoxA(owner, text.c_str(), GetText("_AppName").c_str(), kQuestionStyle) == IDOK;
}
