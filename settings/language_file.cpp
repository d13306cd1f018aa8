/*
 * Lists the language file paths to try, in order, and picks the first that exists: the plain base
 * file, then the interface language's file, then the fallback language's.
 */
#include "settings/language_file.h"

namespace {

constexpr std::string::size_type kLanguageLetters = 2;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Two letters in lower case, or empty for anything else: a language name
// becomes part of a file name, so nothing but letters may pass.
std::string LanguageTag(const std::string& language) {
    // "de-DE" or "d1" give empty, so only the plain and fallback files are tried.
    if (language.size() != kLanguageLetters) return {};
    std::string tag;
    for (const char c : language) {
        if (!IsAsciiLetter(c)) return {};
        tag += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tag;
}

}  // namespace

std::vector<std::string> LanguageFileCandidates(const std::string& folder,
                                                const std::string& baseName,
                                                const std::string& interfaceLanguage) {
    const std::string stem = folder + "\\" + baseName;
    std::vector<std::string> candidates = {stem + ".lng"};
    const std::string tag = LanguageTag(interfaceLanguage);
    // For folder "C:\App", base "tool" and language "DE" this adds "C:\App\tool.de.lng"; a tag
    // equal to the fallback is skipped so it is not listed twice.
    if (!tag.empty() && tag != kFallbackLanguage) candidates.push_back(stem + "." + tag + ".lng");
    candidates.push_back(stem + "." + kFallbackLanguage + ".lng");
    return candidates;
}

std::string ChooseLanguageFile(const std::vector<std::string>& candidates,
                               const std::function<bool(const std::string&)>& exists) {
    for (const std::string& candidate : candidates)
        if (exists(candidate)) return candidate;
    // When none exists, the plain .lng path is returned so the caller still has a name.
    return candidates.empty() ? std::string() : candidates.front();
}
