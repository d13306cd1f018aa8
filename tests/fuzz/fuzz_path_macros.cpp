/*
 * Feeds random windows, temp, module and environment texts into a FakeMacroPlatform, then runs
 * random text through folder substitution followed by environment substitution, and through the
 * two path splitters. No result is checked, so only crashes or sanitizer reports count as
 * failures.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include "settings/module_paths.h"
#include "tests/logic/fake_macro_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    FakeMacroPlatform platform;
    platform.windows = input.ConsumeRandomLengthString(64);
    platform.temp = input.ConsumeRandomLengthString(64);
    platform.module = input.ConsumeRandomLengthString(64);
    platform.environment = input.ConsumeRandomLengthString(256);
    const std::string text = input.ConsumeRemainingBytesAsString();
    SubstituteEnvironmentMacros(SubstituteFolderMacros(text, platform), platform);
    BaseNameOfPath(text);
    FolderOfPath(text);
    return 0;
}
