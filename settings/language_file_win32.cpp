/*
 * Asks Windows for the user's interface language and turns the executable's folder and name into
 * the language file path, taking the first candidate found on disk.
 */
#include <windows.h>

#include "framework/existing_file.h"
#include "settings/language_file.h"
#include "settings/module_paths.h"

namespace {

// LOCALE_SISO639LANGNAME: the language's ISO 639-1 name, as "de".
constexpr LCTYPE kLanguageName = 0x59;
constexpr int kNameSize = 16;

}  // namespace

std::string InterfaceLanguage() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char name[kNameSize] = {};
    // A failed query gives an empty language, which leaves only the "<base>.lng" and English
    // candidates.
    if (!GetLocaleInfoA(locale, kLanguageName, name, kNameSize)) return {};
    return name;
}

std::string LanguageFilePath() {
    return ChooseLanguageFile(
        LanguageFileCandidates(ModuleFolder(), ModuleBaseName(), InterfaceLanguage()),
        [](const std::string& path) { return IsExistingFile(path); });
}
