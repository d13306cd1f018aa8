#pragma once
// The strip in the main dialog's banner: the banner picture and the help
// button, whose menu opens the manual, the home page and the support page.
// Both are drawn at the screen's scale, the picture across the strip's width.

#include <windows.h>

#include "controls/dialog_layout.h"
#include "controls/skinned_button.h"
#include "framework/dialog.h"
#include "framework/message_map.h"
#include "framework/unique_handle.h"
#include "resources/resource_ids.h"

// Where the help menu's web items lead.
constexpr char kHomePageAddress[] = "https://uninstaller.example.org/";
constexpr char kSupportPageAddress[] = "https://uninstaller.example.org/support";

class HelpBar : public MessageRouter<HelpBar, Dialog> {
public:
    // Creates the strip as a child of the banner.
    HWND Create(HWND banner) { return CreateModeless(IDD_HELP_BAR, banner); }
    // The strip now shows at another screen scale, in dots per inch (its
    // controls have been scaled): the layout, the picture and the button's
    // icon follow it.
    void SetDpi(int dpi);

    // The help button keeps its distance to the strip's right edge.
    static const ResizeMapEntry kResizeMap[];

private:
    bool OnInitDialog(WPARAM, LPARAM, LRESULT& result);
    bool OnEraseBackground(WPARAM wParam, LPARAM, LRESULT& result);
    bool OnSize(WPARAM, LPARAM lParam, LRESULT& result);
    bool OnCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
    void ShowHelpMenu();
    // The banner picture and the button's icon at the strip's scale.
    void LoadImages();

    friend class MessageRouter<HelpBar, Dialog>;
    bool RouteUnlisted(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    static const MessageHandler<HelpBar> kMessages[];

    DialogLayout layout_;
    SkinnedButton helpButton_;
    int dpi_ = 0;
    UniqueGdiObject banner_;
};
