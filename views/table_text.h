#pragma once
// Rows of a table written as text for other programs: comma-separated values
// (RFC 4180) for a file, tab-separated for the clipboard.

#include <string>
#include <vector>

// One CSV record ended by CR LF. A field that holds a comma, a double quote,
// a line break or blanks at its ends is enclosed in double quotes, with its
// double quotes doubled; any other is written as it is.
std::string CsvRecord(const std::vector<std::string>& fields);
// One line of tab-separated fields ended by CR LF; tabs and line breaks
// inside a field become spaces, so that every field stays in its column.
std::string TabSeparatedLine(const std::vector<std::string>& fields);
