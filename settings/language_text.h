#pragma once
// Text rules of the language file that need no platform: escapes, and the
// safe use of a translator's text as a format.

#include <string>
#include <variant>
#include <vector>

// "\r" becomes a carriage return, then "\n" a line feed; nothing else changes.
std::string ConvertEscapes(const std::string& text);

// A number or a text to put into a translator's text.
using FormatArgument = std::variant<long, std::string>;

// Formats a translator's text with its arguments, in order: each conversion
// that fits the next argument takes it (for a number d, i, u, x, X, o; for a
// text s; with flags, a width and a precision of up to three digits each);
// "%%" is a percent sign. Any other conversion, one that does not fit the
// next argument and one beyond the last argument, is kept as literal text,
// so a translation can never read a missing argument or the wrong kind.
std::string FormatText(const std::string& format, const std::vector<FormatArgument>& arguments);
std::string FormatText(const std::string& format, long value);
std::string FormatText(const std::string& format, const std::string& value);

// What a conversion of a translator's text takes.
enum class ArgumentKind { kNumber, kText };

// The arguments the text asks for, in order, read as FormatText reads it:
// one per conversion of a number or a text; "%%" and what FormatText keeps
// as written ask for none. A translation fits its program when it asks for
// the same as the original text.
std::vector<ArgumentKind> FormatArgumentKinds(const std::string& format);
