/*
 * Writes the programs the list shows to a comma-separated file the user picks. AskForFile runs the
 * save dialog, whose function is looked up from the common dialog library when first needed.
 * SaveProgramList then builds the whole text in memory (byte-order mark, a heading record, one
 * record per shown entry) and writes it in one call. Every field is converted from the ANSI code
 * page to UTF-8 through UTF-16.
 */
#include "actions/save_program_list.h"

#include <commdlg.h>

#include <vector>

#include "framework/system_library.h"
#include "framework/whole_file.h"
#include "settings/language_table.h"
#include "text/code_page.h"
#include "text/utf8_text.h"
#include "views/notices.h"
#include "views/program_export.h"
#include "views/table_text.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kDefaultName[] = "Programs.csv";
constexpr char kExtension[] = "csv";

std::vector<std::string> InUtf8(const std::vector<std::string>& fields) {
    std::vector<std::string> converted;
    converted.reserve(fields.size());
    for (const std::string& field : fields)
        converted.push_back(Utf8FromUtf16(Utf16FromAnsi(field)));
    return converted;
}

// The file the user chose; empty when the dialog was cancelled.
std::string AskForFile(HWND owner) {
    // The filter is pairs of texts, each ended by a zero, the list by two.
    const std::string description = GetText("_SaveListFilter");
    // Appended char by char, since the zeros must be inside the string: a description "CSV" gives
    // "CSV\0*.csv\0\0", plus the string's own terminator.
    std::string filter = description + '\0' + "*.csv" + '\0' + '\0';
    std::vector<char> file(MAX_PATH, '\0');
    // The suggested name goes into the buffer the dialog fills, and the last byte stays zero.
    std::string(kDefaultName).copy(file.data(), file.size() - 1);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = kExtension;
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    static const auto askForName =
        LateSystemExport<decltype(&GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
    // A missing library or export is handled like a cancelled dialog: nothing is saved and nothing
    // is reported.
    if (!askForName || !askForName(&dialog)) return {};
    return file.data();
}

}  // namespace

void SaveProgramList(ProgramList& list) {
    const std::string path = AskForFile(list.MainWindow());
    if (path.empty()) return;
    std::string content = kByteOrderMark + CsvRecord(InUtf8(ExportHeadings()));
    for (const UninstallEntry* entry : list.ShownEntries())
        content += CsvRecord(InUtf8(ExportFields(*entry, ExportStyle::kForFiles)));
    if (!WriteWholeFile(path, content))
        ShowNotice(list.MainWindow(), GetText("_SaveListFailed") + "\r\n\r\n" + path);
}
