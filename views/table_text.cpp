/*
 * Turns one row of fields into one line of text by appending each field after a separator. CSV
 * quotes only the fields NeedsQuotes picks, while the tab form rewrites characters in place.
 */
#include "views/table_text.h"

namespace {

bool NeedsQuotes(const std::string& field) {
    if (field.find_first_of(",\"\r\n") != std::string::npos) return true;
    // The empty check guards front() and back(), so an empty field is written bare between commas.
    return !field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                              field.back() == ' ' || field.back() == '\t');
}

}  // namespace

std::string CsvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) record += ',';
        const std::string& field = fields[i];
        if (!NeedsQuotes(field)) {
            record += field;
            continue;
        }
        record += '"';
        for (const char c : field) {
            // Each double quote is written twice, so a"b becomes "a""b".
            if (c == '"') record += '"';
            record += c;
        }
        record += '"';
    }
    return record + "\r\n";
}

std::string TabSeparatedLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        // Each replacement is one character for one, so field lengths do not change.
        for (const char c : fields[i]) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return line + "\r\n";
}
