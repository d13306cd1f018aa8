/*
 * ASCII-only case mapping: only A–Z or a–z change; every other byte, including those of 0x80 and
 * above, stays as it is.
 */
#include "text/ansi_case.h"

std::string ToLowerAnsi(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ToUpperAnsi(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}
