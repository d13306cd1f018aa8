#include "settings/view_settings.h"

#include <cstdlib>
#include <string>

#include "settings/module_paths.h"
#include "settings/xml_settings_document.h"
#include "text/ansi_text.h"

namespace {

// The root is "Config", capitalised.
constexpr char kRoot[] = "/Config/";
constexpr char kLargeIcon[] = "LargeIcon";
constexpr char kDetails[] = "Details";
constexpr char kSort[] = "Sort";
constexpr char kColumns[] = "Columns";
constexpr char kShowSystem[] = "ShowSystemComponents";
constexpr char kWindow[] = "Window";
constexpr char kOn[] = "1";
constexpr char kOff[] = "0";
// Column widths beyond this are no width a list shows.
constexpr int kWidestColumn = 10000;
constexpr int kMostColumns = 32;

std::string ViewSettingsPath() { return ModuleFolder() + "\\" + ModuleBaseName() + ".xml"; }

std::string Path(const char* element) { return std::string(kRoot) + element; }

bool HasAttribute(const XmlSettingsDocument& document, const char* element, const char* name) {
    UniqueVariant value;
    return document.GetAttribute(document.SelectNode(Path(element)).get(), name, value) == S_OK &&
           V_VT(&value.get()) != VT_EMPTY;
}

std::vector<int> ParseWidths(const std::string& text) {
    std::vector<std::string> pieces;
    SplitString(text, {","}, false, pieces);
    std::vector<int> widths;
    for (const std::string& piece : pieces) {
        char* end = nullptr;
        const long width = std::strtol(piece.c_str(), &end, 10);
        if (piece.empty() || *end != '\0' || width < 0 || width > kWidestColumn ||
            widths.size() >= kMostColumns)
            return {};
        widths.push_back(static_cast<int>(width));
    }
    return widths;
}

std::string JoinWidths(const std::vector<int>& widths) {
    std::string text;
    for (std::size_t i = 0; i < widths.size(); ++i)
        text += (i ? "," : "") + std::to_string(widths[i]);
    return text;
}

}  // namespace

ViewSettings LoadViewSettings() {
    ViewSettings settings;
    const XmlSettingsDocument document(ViewSettingsPath());
    if (!document.IsLoaded()) return settings;
    if (document.ReadInteger(Path(kDetails), "custom") != 0)
        settings.view = SavedView::kDetails;
    else if (document.ReadInteger(Path(kLargeIcon), "custom") != 0)
        settings.view = SavedView::kIcons;
    if (HasAttribute(document, kSort, "column")) {
        const long column = document.ReadInteger(Path(kSort), "column");
        if (column >= 0 && column < kMostColumns)
            settings.sort = SavedSort{static_cast<int>(column),
                                      document.ReadInteger(Path(kSort), "descending") != 0};
    }
    settings.columnWidths = ParseWidths(document.ReadText(Path(kColumns), "widths"));
    if (HasAttribute(document, kShowSystem, "custom"))
        settings.showSystemComponents = document.ReadInteger(Path(kShowSystem), "custom") != 0;
    if (HasAttribute(document, kWindow, "width") && HasAttribute(document, kWindow, "height")) {
        SavedWindow window;
        window.left = document.ReadInteger(Path(kWindow), "left");
        window.top = document.ReadInteger(Path(kWindow), "top");
        window.width = document.ReadInteger(Path(kWindow), "width");
        window.height = document.ReadInteger(Path(kWindow), "height");
        window.maximized = document.ReadInteger(Path(kWindow), "maximized") != 0;
        if (window.width > 0 && window.height > 0) settings.window = window;
    }
    return settings;
}

void SaveViewSettings(const ViewSettings& settings) {
    // Nothing is done when the file is missing or did not load, so the file
    // is never created here.
    XmlSettingsDocument document(ViewSettingsPath());
    // Only the program's own kind of file: its root is "Config".
    if (!document.IsLoaded() || !document.SelectNode("/Config")) return;
    // Older readers of the file know only LargeIcon: it keeps telling icons
    // from list. A file without it keeps without it, as it always did.
    if (document.SelectNode(Path(kLargeIcon)))
        document.SetChildAttribute(kLargeIcon, "custom",
                                   settings.view == SavedView::kIcons ? kOn : kOff);
    document.SetChildAttribute(kDetails, "custom",
                               settings.view == SavedView::kDetails ? kOn : kOff);
    if (settings.sort) {
        document.SetChildAttribute(kSort, "column", std::to_string(settings.sort->column));
        document.SetChildAttribute(kSort, "descending", settings.sort->descending ? kOn : kOff);
    } else if (document.SelectNode(Path(kSort))) {
        document.SetChildAttribute(kSort, "column", "-1");
    }
    if (!settings.columnWidths.empty())
        document.SetChildAttribute(kColumns, "widths", JoinWidths(settings.columnWidths));
    document.SetChildAttribute(kShowSystem, "custom", settings.showSystemComponents ? kOn : kOff);
    if (settings.window) {
        const SavedWindow& window = *settings.window;
        document.SetChildAttribute(kWindow, "left", std::to_string(window.left));
        document.SetChildAttribute(kWindow, "top", std::to_string(window.top));
        document.SetChildAttribute(kWindow, "width", std::to_string(window.width));
        document.SetChildAttribute(kWindow, "height", std::to_string(window.height));
        document.SetChildAttribute(kWindow, "maximized", window.maximized ? kOn : kOff);
    }
    document.Save();
}
