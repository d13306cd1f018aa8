/*
 * Looks keys up in the "String" section of the chosen language file and writes the results into
 * windows, using a window's current text as its key and treating every descendant the same way.
 */
#include "settings/language_table.h"

#include <vector>

#include "framework/window_text.h"
#include "settings/language_text.h"

namespace {

constexpr char kSection[] = "String";
constexpr DWORD kValueBufferSize = 65536;

void TranslateOne(const LanguageTable& table, HWND window) {
    // A window without text (a picture, the search box) has nothing to look
    // up, and every lookup opens the file again.
    const std::string key = WindowText(window);
    if (key.empty()) return;
    const std::string text = ConvertEscapes(table.GetText(key));
    if (!text.empty()) SetWindowTextA(window, text.c_str());
}

BOOL CALLBACK TranslateChild(HWND child, LPARAM table) {
    TranslateOne(*reinterpret_cast<const LanguageTable*>(table), child);
    return TRUE;
}

}  // namespace

LanguageTable& LanguageTable::Instance() {
    static LanguageTable table;
    return table;
}

std::string LanguageTable::GetText(const std::string& key) const {
    if (filePath_.empty()) return key;
    std::vector<char> value(kValueBufferSize);
    const DWORD length = GetPrivateProfileStringA(kSection, key.c_str(), "", value.data(),
                                                  kValueBufferSize - 1, filePath_.c_str());
    // A missing file, section or key and an empty value all come back as length 0, so each one
    // yields the key itself.
    if (length == 0) return key;
    return ConvertEscapes(std::string(value.data(), length));
}

void LanguageTable::TranslateWindow(HWND window) const {
    TranslateOne(*this, window);
    // The table's address travels through the LPARAM. TranslateChild always returns TRUE, so the
    // enumeration never stops early.
    EnumChildWindows(window, TranslateChild, reinterpret_cast<LPARAM>(this));
}
