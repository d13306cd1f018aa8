#include "settings/view_settings.h"

#include <string>

#include "settings/module_paths.h"
#include "settings/xml_settings_document.h"

namespace {

// The root is "Config", capitalised.
constexpr char kLargeIconElement[] = "/Config/LargeIcon";
constexpr char kLargeIconAttribute[] = "custom";
constexpr char kIconViewText[] = "1";
constexpr char kListViewText[] = "0";

std::string ViewSettingsPath() { return ModuleFolder() + "\\" + ModuleBaseName() + ".xml"; }

}  // namespace

bool LoadIconViewSetting() {
    const XmlSettingsDocument document(ViewSettingsPath());
    return document.ReadInteger(kLargeIconElement, kLargeIconAttribute) != 0;
}

void SaveIconViewSetting(bool iconView) {
    // Both calls do nothing when the file is missing or did not load, so the
    // file is never created here.
    XmlSettingsDocument document(ViewSettingsPath());
    document.SetAttribute(kLargeIconElement, kLargeIconAttribute,
                          iconView ? kIconViewText : kListViewText);
    document.Save();
}
