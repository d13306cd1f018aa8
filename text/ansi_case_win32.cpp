/*
 * Maps case in place by the ANSI code page through CharLowerBuffA or CharUpperBuffA; empty text
 * skips the call.
 */
#include <windows.h>

#include "text/ansi_case.h"

std::string ToLowerAnsi(std::string text) {
    if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::string ToUpperAnsi(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}
