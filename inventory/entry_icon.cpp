/*
 * Picks a registration's icon location: the parsed DisplayIcon when it names a path, else the
 * program Uninstall would start, plus any installer product code. A result on the network becomes
 * empty.
 */
#include "inventory/entry_icon.h"

#include <utility>

#include "inventory/product_code.h"
#include "inventory/uninstall_command.h"

IconLocation ResolveEntryIcon(const UninstallEntry& entry,
                              const std::function<std::string(const std::string&)>& expand,
                              const ProgramSearch& search) {
    IconLocation icon = ParseDisplayIcon(ValueOf(entry, "DisplayIcon"));
    if (!icon.path.empty()) {
        icon.path = search.MapPath(expand(icon.path));
    } else {
        icon.path = CommandToRun(entry, search).program;
        // The program's first icon, whatever index DisplayIcon carried.
        icon.index = 0;
        if (auto productCode = InstallerProductCode(entry))
            icon.productCode = std::move(*productCode);
    }
    // A file of the network is never looked at for an icon.
    if (!icon.path.empty() && search.IsRemote(icon.path)) return {};
    return icon;
}
