#include <cstdlib>

#include "settings/language_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (ConvertEscapes(text).size() > text.size()) std::abort();
    // A translator's text never reads an argument it was not given.
    FormatText(text, 12345L);
    FormatText(text, std::string("Program name"));
    FormatText(text, std::vector<FormatArgument>{std::string("Name"), 7L, 310L});
    return 0;
}
