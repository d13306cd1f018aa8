/*
 * Turns an uninstall entry into a row of export text and gives the matching headings. The fields
 * start from the list's column texts. For files, the date and size are rewritten, and the registry
 * key path and uninstall command line follow, so headings and fields both count eight.
 */
#include "views/program_export.h"

#include "framework/wow64.h"
#include "inventory/program_search.h"
#include "inventory/uninstall_command.h"
#include "settings/language_table.h"
#include "text/code_page.h"
#include "views/program_columns.h"
#include "views/program_list.h"

namespace {
// Same order as the row ExportFields builds; a key added here needs a field there.
constexpr const char* kHeadingKeys[] = {
    "_ColName", "_ColPublisher", "_ColVersion",     "_ColInstalledOn",
    "_ColSize", "_ColSource",    "_ColRegistryKey", "_ColUninstallCommand"};
}  // namespace

std::vector<std::string> ExportHeadings() {
    std::vector<std::string> headings;
    for (const char* key : kHeadingKeys) headings.push_back(GetText(key));
    return headings;
}

std::vector<std::string> ExportFields(const UninstallEntry& entry, ExportStyle style) {
    std::vector<std::string> fields;
    for (int column = 0; column < kColumnCount; ++column)
        fields.push_back(ProgramList::ColumnText(entry, static_cast<Column>(column)));
    if (style == ExportStyle::kForFiles) {
        const auto date = ParseInstallDate(ValueOf(entry, "InstallDate"));
        // A missing or unparsable date leaves the field empty rather than showing localized text.
        fields[static_cast<int>(Column::kInstalledOn)] = date ? IsoDateText(*date) : "";
        const auto size = EstimatedSizeKib(entry);
        fields[static_cast<int>(Column::kSize)] = size ? std::to_string(*size) : "";
    }
    fields.push_back(
        EditorKeyPath(entry.source, RunningUnderWow64(), AnsiFromUtf16(entry.keyName)));
    fields.push_back(UninstallCommandLine(entry, SystemProgramSearch()));
    return fields;
}
