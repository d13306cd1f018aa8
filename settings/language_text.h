#pragma once
// Text rules of the language file that need no platform: escapes, and the
// safe use of a translator's text as a format.

#include <string>

// "\r" becomes a carriage return, then "\n" a line feed; nothing else changes.
std::string ConvertEscapes(const std::string& text);

// Formats a translator's text with its one argument. Only one conversion that
// fits the argument is honoured (for a number d, i, u, x, X, o; for a text s;
// with flags, a width and a precision of up to three digits each); "%%" is a
// percent sign. Any other conversion, and a second one, is kept as literal
// text, so a translation can never read a missing argument.
std::string FormatText(const std::string& format, long value);
std::string FormatText(const std::string& format, const std::string& value);
