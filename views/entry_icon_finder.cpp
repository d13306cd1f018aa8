#include "views/entry_icon_finder.h"

#include "inventory/entry_icon.h"
#include "inventory/program_search.h"
#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"

EntryIconFinder::EntryIconFinder()
    : expander_(SystemMacroPlatform()),
      local_(SystemProgramSearch()),
      nativeLocal_(NativeProgramSearch()),
      search_(local_),
      nativeSearch_(nativeLocal_) {}

IconLocation EntryIconFinder::Find(const UninstallEntry& entry) const {
    // A scan reads only some values first; the icon's may not be among them.
    if (!entry.whole) {
        const std::optional<UninstallEntry> whole =
            ReadRegistration(SystemKeyStore(), entry.source, entry.keyName);
        if (whole && IsListable(*whole)) return Find(*whole);
    }
    const auto expand = [this](const std::string& text) { return expander_.Expand(text); };
    // A 64-bit program's files are where a 64-bit program sees them.
    const bool native = entry.source.view == RegistryView::k64;
    return ResolveEntryIcon(entry, expand, native ? nativeSearch_ : search_);
}
