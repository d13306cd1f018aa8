/*
 * Checks CompareWithListed, which compares an entry as it was listed with the one read now. A null
 * reading means the registration is gone, and otherwise only the name, the command and how it
 * would run decide kChanged.
 */
#include "inventory/registration_check.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

UninstallEntry Listed() {
    UninstallEntry entry;
    entry.values.Set("DisplayName", "Editor");
    entry.values.Set("UninstallString", "C:\\Editor\\un.exe /x");
    entry.values.Set("Publisher", "Contoso");
    // The WindowsInstaller number is present as 0, so setting it to 1 is a change of value rather
    // than an addition.
    entry.numbers.Set("WindowsInstaller", 0);
    return entry;
}

// The name and what Uninstall would run decide; other values may change.
TEST(CompareWithListed, TheNameAndWhatWouldRunDecide) {
    const struct {
        const char* change;
        std::function<void(UninstallEntry&)> apply;
        RegistrationState state;
    } cases[] = {
        {"nothing", [](UninstallEntry&) {}, RegistrationState::kAsListed},
        {"publisher", [](UninstallEntry& e) { e.values.Set("Publisher", "Fabrikam"); },
         RegistrationState::kAsListed},
        {"size", [](UninstallEntry& e) { e.numbers.Set("EstimatedSize", 5); },
         RegistrationState::kAsListed},
        {"name", [](UninstallEntry& e) { e.values.Set("DisplayName", "Editor 2"); },
         RegistrationState::kChanged},
        {"command",
         [](UninstallEntry& e) { e.values.Set("UninstallString", "C:\\Editor\\un.exe"); },
         RegistrationState::kChanged},
        {"command now expandable",
         [](UninstallEntry& e) { e.values.Set("UninstallString", "C:\\Editor\\un.exe /x", true); },
         RegistrationState::kChanged},
        {"now Windows Installer's", [](UninstallEntry& e) { e.numbers.Set("WindowsInstaller", 1); },
         RegistrationState::kChanged},
        {"name gone",
         [](UninstallEntry& e) {
             // Keeps only the UninstallString, dropping DisplayName and every other value, to show
             // that losing the name counts as a change.
             UninstallEntry fresh;
             fresh.values.Set("UninstallString", ValueOf(e, "UninstallString"));
             e = fresh;
         },
         RegistrationState::kChanged},
    };
    for (const auto& c : cases) {
        UninstallEntry now = Listed();
        c.apply(now);
        // A fresh Listed() is built for both sides, so one case's change cannot leak into the
        // next.
        EXPECT_EQ(CompareWithListed(Listed(), &now), c.state) << c.change;
    }
    // A null current entry means nothing was found under the key, which is reported as gone.
    EXPECT_EQ(CompareWithListed(Listed(), nullptr), RegistrationState::kGone);
}

}  // namespace
