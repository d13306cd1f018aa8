#pragma once
// Searching, trimming and splitting 8-bit text of the system's ANSI code page
// by characters, not bytes: in a double-byte code page the second byte of a
// character may equal an ASCII one (a backslash, for one), and is never taken
// for it.

#include <string>
#include <vector>

#include "text/ansi_case.h"
#include "text/code_page.h"

// Whether a byte opens a double-byte character; the system's code page by
// default, another one for tests.
using LeadBytePredicate = bool (*)(unsigned char byte);

// The first occurrence of `needle` at or after `from` that starts on a
// character boundary, or npos.
std::string::size_type FindOnCharBoundary(const std::string& text, const std::string& needle,
                                          std::string::size_type from = 0,
                                          LeadBytePredicate isLeadByte = IsAnsiLeadByte);
// The position of the last single-byte character that is one of `chars`, or npos.
std::string::size_type FindLastCharOf(const std::string& text, const char* chars,
                                      LeadBytePredicate isLeadByte = IsAnsiLeadByte);
// The text without the (single-byte) characters `chars` at its start and end.
std::string TrimChars(const std::string& text, const char* chars,
                      LeadBytePredicate isLeadByte = IsAnsiLeadByte);
// The text without any of the (single-byte) characters `chars`.
std::string RemoveChars(const std::string& text, const char* chars,
                        LeadBytePredicate isLeadByte = IsAnsiLeadByte);
// The text without the (single-byte) characters `chars` at its end; a
// double-byte character whose second byte equals one of them stays.
std::string TrimTrailingChars(const std::string& text, const char* chars,
                              LeadBytePredicate isLeadByte = IsAnsiLeadByte);
// Splits the text at every occurrence of any of the delimiters; on pieces
// starting at the same place the delimiter later in the list wins. The
// pieces replace what `pieces` held; empty ones are dropped with `skipEmpty`.
void SplitString(const std::string& text, const std::vector<std::string>& delimiters,
                 bool skipEmpty, std::vector<std::string>& pieces,
                 LeadBytePredicate isLeadByte = IsAnsiLeadByte);
