#include "views/entry_icon_finder.h"

#include "inventory/entry_icon.h"
#include "inventory/program_search.h"

EntryIconFinder::EntryIconFinder()
    : expander_(SystemMacroPlatform()),
      local_(SystemProgramSearch()),
      nativeLocal_(NativeProgramSearch()),
      search_(local_),
      nativeSearch_(nativeLocal_) {}

IconLocation EntryIconFinder::Find(const UninstallEntry& entry) const {
    const auto expand = [this](const std::string& text) { return expander_.Expand(text); };
    // A 64-bit program's files are where a 64-bit program sees them.
    const bool native = entry.source.view == RegistryView::k64;
    return ResolveEntryIcon(entry, expand, native ? nativeSearch_ : search_);
}
