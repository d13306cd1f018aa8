#include "inventory/entry_icon.h"

IconLocation ResolveEntryIcon(const UninstallEntry& entry,
                              const std::function<std::string(const std::string&)>& expand,
                              const ProgramSearch& search) {
    IconLocation icon = ParseDisplayIcon(ValueOf(entry, "DisplayIcon"));
    if (!icon.path.empty()) {
        icon.path = search.MapPath(expand(icon.path));
    } else {
        icon.path = FindCommandProgram(expand(ValueOf(entry, "UninstallString")), search);
        icon.index = 0;
    }
    return icon;
}
