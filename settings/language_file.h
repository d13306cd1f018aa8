#pragma once
// Which language file the program reads: the one the user put beside the
// executable under its own name wins; otherwise the shipped file for the
// user's interface language, then the English one.

#include <functional>
#include <string>
#include <vector>

// The language the shipped files fall back to.
constexpr char kFallbackLanguage[] = "en";

// The files looked for, in order: "<folder>\<base>.lng", then
// "<folder>\<base>.<language>.lng" for the interface language (two letters as
// the system names them, any case; left out when it is not two letters or is
// the fallback), then "<folder>\<base>.en.lng".
std::vector<std::string> LanguageFileCandidates(const std::string& folder,
                                                const std::string& baseName,
                                                const std::string& interfaceLanguage);

// The first candidate that exists; without any, the first candidate, whose
// absence makes every text its key.
std::string ChooseLanguageFile(const std::vector<std::string>& candidates,
                               const std::function<bool(const std::string&)>& exists);

// The file for the running executable and the user's interface language
// (Windows only).
std::string LanguageFilePath();
// The user's interface language as the system names it in ISO 639-1 ("de"),
// or empty when it names none (Windows only).
std::string InterfaceLanguage();
