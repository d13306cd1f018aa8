/*
 * Reads a language file twice: as raw bytes for the encoding check, and through the Windows
 * profile API for the entries of its [String] section, in file order. LanguageFileProblems walks
 * those entries against the program's key set and the English texts. It reports keys written
 * twice, unknown keys, empty texts and printf argument mismatches, then lists each program key
 * that was not seen. TextsOf turns a read file into the case-insensitive map that the English side
 * is passed as.
 */
#include "tests/language/language_file_check.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "settings/language_text.h"

namespace {

constexpr char kSection[] = "String";
// Buffer for the whole section as one block; GetPrivateProfileSectionA reads no more than this.
constexpr DWORD kSectionSize = 1 << 20;
constexpr DWORD kValueSize = 65536;

std::string Describe(const std::vector<ArgumentKind>& kinds) {
    std::string text = "(";
    for (std::size_t i = 0; i < kinds.size(); ++i)
        text += std::string(i ? ", " : "") + (kinds[i] == ArgumentKind::kNumber ? "%d" : "%s");
    return text + ")";
}

// A UTF-8 sequence of two to four bytes: text written in UTF-8 where the
// program reads code page 1252 (an "ü" would show as "Ã¼").
bool HasUtf8Sequence(const std::string& bytes) {
    // A lead byte in the last position cannot begin a sequence of two or more bytes, so the loop
    // stops one byte short.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Only valid UTF-8 lead bytes start a sequence. ASCII, continuation bytes, C0, C1 and F5
        // and above give 0, so a code page 1252 "ü" (0xFC alone) never counts.
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        // A sequence cut off by the end of the file does not count.
        if (length == 0 || i + length > bytes.size()) continue;
        bool continued = true;
        for (int k = 1; k < length; ++k)
            continued = continued && (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (continued) return true;
    }
    return false;
}

}  // namespace

LanguageFile ReadLanguageFile(const std::string& path) {
    LanguageFile file;
    std::ifstream stream(path, std::ios::binary);
    // An unreadable file leaves bytes empty, which reports no UTF-8 problem.
    file.bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    std::vector<char> section(kSectionSize);
    const DWORD length =
        GetPrivateProfileSectionA(kSection, section.data(), kSectionSize, path.c_str());
    std::vector<char> value(kValueSize);
    // "key=value\0key=value\0\0"
    for (DWORD at = 0; at < length && section[at];) {
        // The loop ends at the given length or at the empty string that closes the block.
        const std::string line(section.data() + at);
        // Skip the line and its terminating NUL.
        at += static_cast<DWORD>(line.size()) + 1;
        const auto equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        // The value is read again by key, so it is exactly what the program gets for that name,
        // with quotes removed, rather than the raw text after '='.
        const DWORD size = GetPrivateProfileStringA(kSection, key.c_str(), "", value.data(),
                                                    kValueSize, path.c_str());
        file.entries.push_back({key, std::string(value.data(), size)});
    }
    return file;
}

Texts TextsOf(const LanguageFile& file) {
    Texts texts;
    for (const LanguageEntry& entry : file.entries) texts.emplace(entry.key, entry.value);
    return texts;
}

std::vector<std::string> LanguageFileProblems(const LanguageFile& file, const KeySet& keys,
                                              const Texts& english) {
    std::vector<std::string> problems;
    // The encoding check covers the whole file and yields at most one problem.
    if (HasUtf8Sequence(file.bytes))
        problems.push_back("the file is written in UTF-8; the program reads code page 1252");
    KeySet seen;
    for (const LanguageEntry& entry : file.entries) {
        // A repeated key gets no further checks.
        if (!seen.insert(entry.key).second) {
            problems.push_back("written twice (the second is never read): " + entry.key);
            continue;
        }
        if (!keys.count(entry.key)) {
            problems.push_back("unknown key (the program never looks it up): " + entry.key);
            continue;
        }
        // An empty text is still compared for its format arguments below.
        if (entry.value.empty()) problems.push_back("empty (shows the key itself): " + entry.key);
        const auto original = english.find(entry.key);
        // Keys with no English text get no format check.
        if (original == english.end()) continue;
        const auto asked = FormatArgumentKinds(entry.value);
        const auto expected = FormatArgumentKinds(original->second);
        // The kinds are compared in order, so "%s von %d" against "%d von %d" gives (%s, %d)
        // against (%d, %d).
        if (asked != expected)
            problems.push_back("asks for " + Describe(asked) + " where English asks for " +
                               Describe(expected) + ": " + entry.key + "=" + entry.value);
    }
    // Missing keys follow all entry problems, in the key set's order, each with its English text,
    // or nothing when English lacks it too.
    for (const std::string& key : keys) {
        if (seen.count(key)) continue;
        const auto original = english.find(key);
        problems.push_back("missing: " + key + "=" +
                           (original == english.end() ? std::string() : original->second));
    }
    return problems;
}
