/*
 * Judges a listed registration against its fresh read by four things only: the display name, the
 * uninstall command, whether that command is expandable, and the WindowsInstaller number. Any
 * other value may differ and the entry still counts as listed.
 */
#include "inventory/registration_check.h"

namespace {
constexpr const char* kNameValue = "DisplayName";
constexpr const char* kCommandValue = "UninstallString";
constexpr const char* kInstallerNumber = "WindowsInstaller";
}  // namespace

RegistrationState CompareWithListed(const UninstallEntry& listed, const UninstallEntry* now) {
    if (!now) return RegistrationState::kGone;
    const bool same =
        listed.values.Find(kNameValue) == now->values.Find(kNameValue) &&
        listed.values.Find(kCommandValue) == now->values.Find(kCommandValue) &&
        listed.values.IsExpandable(kCommandValue) == now->values.IsExpandable(kCommandValue) &&
        NumberOf(listed, kInstallerNumber) == NumberOf(*now, kInstallerNumber);
    return same ? RegistrationState::kAsListed : RegistrationState::kChanged;
}
