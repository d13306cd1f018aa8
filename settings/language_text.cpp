/*
 * Turns written escapes into control characters and fills a translator's format text with typed
 * arguments. WalkFormat scans the format once. It sends plain characters to one callback and each
 * number or text conversion, checked by ReadConversion, to another. FormatText's callback hands a
 * fitting argument to FormatOne, which rebuilds the conversion for snprintf. FormatArgumentKinds
 * walks the same way and only records what each conversion asks for.
 */
#include "settings/language_text.h"

#include <cstdio>
#include <vector>

namespace {

std::string ReplaceAll(const std::string& text, const char* pattern, char replacement) {
    std::string result;
    result.reserve(text.size());
    for (std::string::size_type i = 0; i < text.size();) {
        // Every pattern is two characters, hence the step of 2. At the last character compare sees
        // only one, so a trailing lone backslash never matches.
        if (text.compare(i, 2, pattern) == 0) {
            result += replacement;
            i += 2;
        } else {
            result += text[i++];
        }
    }
    return result;
}

// A longer width or precision makes the whole conversion literal text: "%1000d" fails here and is
// shown as written.
constexpr int kMaxFieldDigits = 3;

// One conversion as written: "%" flags width .precision letter.
struct Conversion {
    std::string text;  // the validated text from "%" to the letter
    char letter = 0;
    std::string::size_type length = 0;
};

// Reads the conversion at `text[at]` (a "%"); false when it is malformed.
bool ReadConversion(const std::string& text, std::string::size_type at, Conversion& out) {
    std::string::size_type i = at + 1;
    while (i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos) ++i;
    auto digits = [&]() {
        int count = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++count;
        return count;
    };
    if (digits() > kMaxFieldDigits) return false;
    if (i < text.size() && text[i] == '.' && (++i, digits() > kMaxFieldDigits)) return false;
    // Flags and digits that run to the end, as in a trailing "%5", leave no letter, so the "%"
    // stays literal.
    if (i >= text.size()) return false;
    // Any character is accepted as the letter here; WalkFormat decides whether it is one it takes.
    out.letter = text[i];
    out.text = text.substr(at, i - at + 1);
    out.length = i - at + 1;
    return true;
}

// One argument formatted by a conversion that fits it; `lengthModifier`
// makes the conversion fit the argument's C type.
template <typename Argument>
std::string FormatOne(const Conversion& conversion, const char* lengthModifier, Argument argument) {
    std::string pattern = conversion.text;
    // The modifier goes just before the letter: "%5d" with "l" becomes "%5ld", matching the long
    // the variant holds.
    pattern.insert(pattern.size() - 1, lengthModifier);
    // The first call only measures the output; zero or a negative error gives no text.
    const int size = std::snprintf(nullptr, 0, pattern.c_str(), argument);
    if (size <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), argument);
    return std::string(buffer.data(), static_cast<size_t>(size));
}

constexpr char kNumberConversions[] = "diuxXo";
constexpr char kTextConversions[] = "s";

bool Takes(char letter, const char* conversions) {
    return letter != '\0' && std::string(conversions).find(letter) != std::string::npos;
}

bool Fits(char letter, const FormatArgument& argument) {
    return Takes(letter,
                 std::holds_alternative<long>(argument) ? kNumberConversions : kTextConversions);
}

// Reads the format from the start: `literal` gets each character shown as
// written ("%%" as one "%"), `take` each conversion of a number or a text and
// answers whether it took an argument for it; a conversion it does not take,
// and any other "%", are shown as written.
template <typename Literal, typename Take>
void WalkFormat(const std::string& format, Literal literal, Take take) {
    for (std::string::size_type i = 0; i < format.size();) {
        if (format[i] != '%') {
            literal(format[i++]);
            continue;
        }
        // Handled before ReadConversion, since "%%" is two characters that print one percent sign
        // and never take an argument.
        if (format.compare(i, 2, "%%") == 0) {
            literal('%');
            i += 2;
            continue;
        }
        Conversion conversion;
        // A conversion is consumed only when take accepts it. Otherwise only the "%" is emitted
        // and scanning resumes at the next character, so "%q" comes out as "%q".
        if (ReadConversion(format, i, conversion) &&
            (Takes(conversion.letter, kNumberConversions) ||
             Takes(conversion.letter, kTextConversions)) &&
            take(conversion)) {
            i += conversion.length;
            continue;
        }
        literal(format[i++]);
    }
}

}  // namespace

std::string ConvertEscapes(const std::string& text) {
    return ReplaceAll(ReplaceAll(text, "\\r", '\r'), "\\n", '\n');
}

std::string FormatText(const std::string& format, const std::vector<FormatArgument>& arguments) {
    std::string result;
    std::size_t next = 0;
    WalkFormat(
        format, [&](char c) { result += c; },
        [&](const Conversion& conversion) {
            // Arguments are taken strictly in order, and a conversion that does not fit leaves the
            // same argument for the next one. For "%s %d" with the single argument 7, "%s" does
            // not fit a long and stays literal, then "%d" takes 7, giving "%s 7".
            if (next >= arguments.size() || !Fits(conversion.letter, arguments[next])) return false;
            const FormatArgument& argument = arguments[next++];
            if (const long* number = std::get_if<long>(&argument))
                result += FormatOne(conversion, "l", *number);
            else
                result += FormatOne(conversion, "", std::get<std::string>(argument).c_str());
            return true;
        });
    return result;
}

std::string FormatText(const std::string& format, long value) {
    return FormatText(format, std::vector<FormatArgument>{value});
}

std::string FormatText(const std::string& format, const std::string& value) {
    return FormatText(format, std::vector<FormatArgument>{value});
}

std::vector<ArgumentKind> FormatArgumentKinds(const std::string& format) {
    std::vector<ArgumentKind> kinds;
    WalkFormat(
        format, [](char) {},
        [&](const Conversion& conversion) {
            // No arguments limit this walk, so every number or text conversion counts: "%5.2s %x"
            // gives text, then number.
            kinds.push_back(Takes(conversion.letter, kNumberConversions) ? ArgumentKind::kNumber
                                                                         : ArgumentKind::kText);
            return true;
        });
    return kinds;
}
