#pragma once
// What is wrong with a language file, measured against the keys the program
// looks up and the English texts: keys missing, unknown or written twice,
// texts that ask for other printf arguments than the English ones, and text
// that is not in the Windows code page the program reads.

#include <map>
#include <string>
#include <vector>

#include "tests/language/language_keys.h"

struct LanguageEntry {
    std::string key;
    std::string value;  // as the system's INI reader gives it (quotes taken off)
};

struct LanguageFile {
    std::vector<LanguageEntry> entries;  // section [String], in file order
    std::string bytes;                   // the whole file
};

// Read through the system's INI reader, as the program reads it.
LanguageFile ReadLanguageFile(const std::string& path);

using Texts = std::map<std::string, std::string, LessIgnoringCase>;
Texts TextsOf(const LanguageFile& file);

// One line per problem, naming the key; empty when the file is complete.
std::vector<std::string> LanguageFileProblems(const LanguageFile& file, const KeySet& keys,
                                              const Texts& english);
