/*
 * Fuzzes ResolveIconSource with an entry whose UninstallString is always set and whose DisplayIcon
 * is sometimes set. It aborts when the resolved source is longer than the longer of the two.
 */
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "inventory/uninstall_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    UninstallEntry entry;
    if (input.ConsumeBool()) entry.values["DisplayIcon"] = input.ConsumeRandomLengthString(300);
    entry.values["UninstallString"] = input.ConsumeRemainingBytesAsString();
    const std::string source = ResolveIconSource(entry);
    // operator[] inserts an empty DisplayIcon when none was set, so its size then counts as 0.
    const auto longest = std::max(entry.values["UninstallString"].size(),
                                  entry.values["DisplayIcon"].size());
    if (source.size() > longest) std::abort();
    return 0;
}
