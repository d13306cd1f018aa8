/*
 * Every routine walks the text from its start, one character at a time. CharLength uses the
 * lead-byte predicate to decide whether each character is one byte or two, so a match or cut can
 * only fall on a character boundary. IsOneOf admits only single-byte characters into the character
 * sets, so a trail byte that equals, say, a backslash never matches. SplitString finds its
 * delimiters through FindOnCharBoundary.
 */
#include "text/ansi_text.h"

#include <cstring>

namespace {

// The length of the character that starts at `position`.
std::string::size_type CharLength(const std::string& text, std::string::size_type position,
                                  LeadBytePredicate isLeadByte) {
    // A lead byte in the last position counts as a single byte, so a cut-off character never reads
    // past the end.
    const bool doubleByte =
        isLeadByte(static_cast<unsigned char>(text[position])) && position + 1 < text.size();
    return doubleByte ? 2 : 1;
}

bool IsOneOf(const std::string& text, std::string::size_type position,
             std::string::size_type length, const char* chars) {
    // strchr also finds the terminating zero of chars, so without the '\0' check an embedded zero
    // byte would count as a member.
    return length == 1 && text[position] != '\0' && std::strchr(chars, text[position]) != nullptr;
}

}  // namespace

std::string::size_type FindOnCharBoundary(const std::string& text, const std::string& needle,
                                          std::string::size_type from,
                                          LeadBytePredicate isLeadByte) {
    if (needle.empty() || needle.size() > text.size()) return std::string::npos;
    const std::string::size_type last = text.size() - needle.size();
    // Stepping starts at 0, not at `from`, because boundaries are known only by walking from the
    // start; with a lead byte at 0, position 1 is a trail byte and is never tested.
    for (std::string::size_type p = 0; p <= last; p += CharLength(text, p, isLeadByte))
        if (p >= from && text.compare(p, needle.size(), needle) == 0) return p;
    return std::string::npos;
}

std::string::size_type FindLastCharOf(const std::string& text, const char* chars,
                                      LeadBytePredicate isLeadByte) {
    std::string::size_type found = std::string::npos;
    for (std::string::size_type p = 0; p < text.size();) {
        const std::string::size_type length = CharLength(text, p, isLeadByte);
        // Each later match overwrites the last one, so "a\b\c" with chars "\" gives 3.
        if (IsOneOf(text, p, length, chars)) found = p;
        p += length;
    }
    return found;
}

std::string TrimChars(const std::string& text, const char* chars, LeadBytePredicate isLeadByte) {
    // first stays npos when every character is trimmed, which gives an empty result. end is the
    // end of the last kept character: "  ab " with " " gives first 2, end 4, so "ab".
    std::string::size_type first = std::string::npos, end = 0;
    for (std::string::size_type p = 0; p < text.size();) {
        const std::string::size_type length = CharLength(text, p, isLeadByte);
        if (!IsOneOf(text, p, length, chars)) {
            if (first == std::string::npos) first = p;
            end = p + length;
        }
        p += length;
    }
    return first == std::string::npos ? std::string() : text.substr(first, end - first);
}

std::string RemoveChars(const std::string& text, const char* chars, LeadBytePredicate isLeadByte) {
    std::string kept;
    kept.reserve(text.size());
    for (std::string::size_type p = 0; p < text.size();) {
        const std::string::size_type length = CharLength(text, p, isLeadByte);
        // Appending `length` bytes keeps both bytes of a double-byte character together.
        if (!IsOneOf(text, p, length, chars)) kept.append(text, p, length);
        p += length;
    }
    return kept;
}

std::string TrimTrailingChars(const std::string& text, const char* chars,
                              LeadBytePredicate isLeadByte) {
    std::string::size_type end = 0;
    for (std::string::size_type p = 0; p < text.size();) {
        const std::string::size_type length = CharLength(text, p, isLeadByte);
        // A kept double-byte character moves end past both its bytes, even if its trail byte is in
        // chars.
        if (!IsOneOf(text, p, length, chars)) end = p + length;
        p += length;
    }
    return text.substr(0, end);
}

void SplitString(const std::string& text, const std::vector<std::string>& delimiters,
                 bool skipEmpty, std::vector<std::string>& pieces, LeadBytePredicate isLeadByte) {
    pieces.clear();
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type found = std::string::npos;
        std::string::size_type length = 0;
        for (const std::string& delimiter : delimiters) {
            // An empty delimiter is never found, since FindOnCharBoundary returns npos for an
            // empty needle, so it cannot stall the loop.
            const auto p = FindOnCharBoundary(text, delimiter, start, isLeadByte);
            // On equal positions the delimiter later in the list wins.
            if (p != std::string::npos && (found == std::string::npos || p <= found)) {
                found = p;
                length = delimiter.size();
            }
        }
        const std::string piece =
            text.substr(start, found == std::string::npos ? std::string::npos : found - start);
        // The rest after the last delimiter is always a piece: "a,,b" split at "," gives "a", "",
        // "b", or "a", "b" with skipEmpty. Empty text gives one empty piece.
        if (!(skipEmpty && piece.empty())) pieces.push_back(piece);
        if (found == std::string::npos) return;
        start = found + length;
    }
}
