/*
 * Reads the active skin's root folder, UI description and gamma from a settings XML, expanding
 * folder macros in both texts.
 */
#include "settings/skin_settings.h"

#include "settings/path_macros.h"
#include "settings/xml_settings_document.h"

namespace {
// The root is "config", lower case.
constexpr char kActiveSkinElement[] = "/config/activateskin";
constexpr char kRootPathAttribute[] = "rootpath";
constexpr char kUiDescriptionAttribute[] = "uis";
constexpr char kGammaElement[] = "/config/SkinGamma";
constexpr char kGammaAttribute[] = "val";
}  // namespace

SkinSettings LoadSkinSettings(const std::string& commonXmlPath) {
    const XmlSettingsDocument document(commonXmlPath);
    SkinSettings settings;
    // Only folder macros are expanded here; an environment reference such as "%SystemRoot%" stays
    // as written.
    settings.rootPath =
        SubstituteFolderMacros(document.ReadText(kActiveSkinElement, kRootPathAttribute));
    settings.uiDescription =
        SubstituteFolderMacros(document.ReadText(kActiveSkinElement, kUiDescriptionAttribute));
    settings.gamma = document.ReadSingle(kGammaElement, kGammaAttribute);
    return settings;
}
