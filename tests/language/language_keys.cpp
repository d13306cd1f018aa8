/*
 * Gathers the keys a language file must cover. They come from string literals in the .cpp and .h
 * files of the program folders that start with an underscore and a letter. They also include the
 * texts of buttons and text-showing statics in the three dialog templates, which are taken
 * verbatim as keys. ProgramDialogs creates those dialogs and records each child's template text,
 * and ProgramKeys combines both sources into one set.
 */
#include "tests/language/language_keys.h"

#include <commctrl.h>

#include "resources/resource_ids.h"
#include "tests/wine/wine_test_support.h"

namespace {

// The folders whose sources make up the program (the layers of
// ARCHITECTURE.md that build into the executable).
constexpr const char* kProgramFolders[] = {"app",       "actions",   "views",
                                           "inventory", "controls",  "settings",
                                           "registry",  "framework", "text"};

// ASCII letters only; bytes of other code pages never count.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "_" is too short, "_Bad-Key" fails on '-' and "not_a_key" lacks the leading underscore, while
// "_Tail9_x" passes.
bool IsKey(const std::string& text) {
    if (text.size() < 2 || text[0] != '_' || !IsLetter(text[1])) return false;
    for (const char c : text)
        if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
    return true;
}

// Lines are rejoined with "\n", which KeyLiteralsIn treats as the end of a line comment and of a
// literal.
std::string ReadWholeFile(const std::string& path) {
    std::string text;
    for (const std::string& line : ReadLines(path)) text += line + "\n";
    return text;
}

// Only the folder itself is searched, not its subfolders. A folder with no match adds nothing.
std::vector<std::string> SourceFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const char* pattern : {"\\*.cpp", "\\*.h"}) {
        WIN32_FIND_DATAA found = {};
        HANDLE search = FindFirstFileA((folder + pattern).c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) continue;
        do files.push_back(folder + "\\" + found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return files;
}

// Buttons always count, and statics count unless they show an icon or a bitmap. Other classes,
// such as list views and progress bars, never count.
bool ShowsText(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    const LONG type = GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK;
    if (lstrcmpiA(name, WC_BUTTONA) == 0) return true;
    return lstrcmpiA(name, WC_STATICA) == 0 && type != SS_ICON && type != SS_BITMAP;
}

// Texts longer than the buffer are cut short.
std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

std::vector<std::string> KeyLiteralsIn(const std::string& source) {
    std::vector<std::string> keys;
    for (std::string::size_type i = 0; i < source.size();) {
        // The newline itself is then scanned as an ordinary character.
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            // An unclosed block comment ends the scan.
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            continue;
        }
        // Character literals are scanned as well, so a '"' does not open a string. They are then
        // dropped below.
        const char quote = source[i];
        if (quote != '"' && quote != '\'') {
            ++i;
            continue;
        }
        std::string literal;
        for (++i; i < source.size() && source[i] != quote && source[i] != '\n'; ++i) {
            // An escaped character is copied along with its backslash, so \" does not close the
            // literal. A literal with a backslash then fails IsKey, as "a \"_Quoted\"" does.
            if (source[i] == '\\' && i + 1 < source.size()) literal += source[i++];
            literal += source[i];
        }
        // Steps over the closing quote, or over the newline of an unclosed literal.
        ++i;
        if (quote == '"' && IsKey(literal)) keys.push_back(literal);
    }
    return keys;
}

KeySet SourceKeys() {
    KeySet keys;
    const std::string root = WindowsPath(SOURCE_DIR);
    for (const char* folder : kProgramFolders)
        for (const std::string& file : SourceFiles(root + "\\" + folder))
            for (const std::string& key : KeyLiteralsIn(ReadWholeFile(file))) keys.insert(key);
    return keys;
}

// The help bar's initializer uses bannerHolder_, which must therefore be constructed before
// helpBar_.
ProgramDialogs::ProgramDialogs()
    : main_(std::make_unique<TemplateDialog>(IDD_MAIN_DIALOG)),
      // The help bar lives in a main window of its own, as in the program.
      bannerHolder_(std::make_unique<TemplateDialog>(IDD_MAIN_DIALOG)),
      helpBar_(std::make_unique<TemplateDialog>(IDD_HELP_BAR, bannerHolder_->Item(IDC_BANNER))),
      scan_(std::make_unique<TemplateDialog>(IDD_SCAN_PROGRESS)) {
    // bannerHolder_ is left out, so its copy of the main dialog's texts is not recorded twice.
    const struct {
        int id;
        const TemplateDialog& dialog;
    } dialogs[] = {
        {IDD_MAIN_DIALOG, *main_}, {IDD_HELP_BAR, *helpBar_}, {IDD_SCAN_PROGRESS, *scan_}};
    // Children with empty text are skipped, so "" never becomes a key.
    for (const auto& d : dialogs)
        for (HWND child : d.dialog.Children())
            if (ShowsText(child) && !TextOf(child).empty())
                controls_.push_back({d.id, child, TextOf(child)});
}

// An unknown dialog id gives nullptr.
HWND ProgramDialogs::Dialog(int dialogId) const {
    switch (dialogId) {
        case IDD_MAIN_DIALOG: return main_->Handle();
        case IDD_HELP_BAR: return helpBar_->Handle();
        case IDD_SCAN_PROGRESS: return scan_->Handle();
        default: return nullptr;
    }
}

// Each template text is a key as written, for example "Uninstall".
KeySet TemplateKeys(const ProgramDialogs& dialogs) {
    KeySet keys;
    for (const auto& control : dialogs.TextControls()) keys.insert(control.templateText);
    return keys;
}

// Each call creates a new set of dialogs and reads every source file again.
KeySet ProgramKeys() {
    KeySet keys = SourceKeys();
    const ProgramDialogs dialogs;
    for (const std::string& key : TemplateKeys(dialogs)) keys.insert(key);
    return keys;
}
