/*
 * Feeds SplitString zero to three delimiters of up to four bytes each, some possibly empty, and
 * the input's remaining bytes as text, then checks what the pieces may hold.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "text/ansi_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool skipEmpty = input.ConsumeBool();
    std::vector<std::string> delimiters;
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i)
        delimiters.push_back(input.ConsumeRandomLengthString(4));
    const std::string text = input.ConsumeRemainingBytesAsString();

    std::vector<std::string> pieces;
    SplitString(text, delimiters, skipEmpty, pieces);
    std::size_t total = 0;
    for (const std::string& piece : pieces) {
        if (skipEmpty && piece.empty()) std::abort();
        total += piece.size();
    }
    // The pieces together may hold at most as many bytes as the text.
    if (total > text.size()) std::abort();
    return 0;
}
