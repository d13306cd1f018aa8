/*
 * Rereads a listed registration to tell unchanged from gone or changed, and reports the last two.
 * A gone entry is announced before the rescan, a changed one after it.
 */
#include "actions/registration_guard.h"

#include "inventory/registration_reader.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"
#include "views/notices.h"

RegistrationState CheckRegistration(const UninstallEntry& listed) {
    const std::optional<UninstallEntry> now =
        ReadRegistration(SystemKeyStore(), listed.source, listed.keyName);
    return CompareWithListed(listed, now ? &*now : nullptr);
}

void ReportNotAsListed(ProgramList& list, RegistrationState state) {
    if (state == RegistrationState::kGone) {
        ShowNotice(list.MainWindow(), GetText("_RegistrationGone"));
        ScanInventory(list);
    } else {
        ScanInventory(list);
        ShowNotice(list.MainWindow(), GetText("_RegistrationChanged"));
    }
}
