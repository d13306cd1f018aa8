#include "actions/remove_from_list.h"

#include <optional>

#include "actions/registration_guard.h"
#include "registry/key_reading.h"
#include "registry/key_tree_deletion.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "views/notices.h"

void RemoveFromList(ProgramList& list) {
    HWND mainWindow = list.MainWindow();
    const std::optional<EntryId> id = list.SelectedId();
    const UninstallEntry* selected = list.SelectedEntry();
    if (!id || !selected) {
        ShowNotice(mainWindow, GetText("_NoItemBeSelected"));
        return;
    }
    const std::string question =
        FormatText(GetText("_ConfirmRemove"), ValueOf(*selected, "DisplayName"));
    if (!AskOkCancel(mainWindow, question)) return;

    // The list may have changed while the question was open.
    selected = list.SelectedEntry();
    if (!selected || list.SelectedId() != id) return;
    const UninstallEntry listed = *selected;
    const UninstallSource& source = listed.source;

    // The branch and the key, each opened as itself (a link is not
    // followed), once: the key that is checked is the key that is deleted.
    KeyStore& store = SystemKeyStore();
    const OpenedKey branch(store, source.root, kUninstallBranchName, source.view,
                           KeyStore::Access::kDelete);
    std::optional<OpenedKey> key;
    if (branch && IsAddressableKeyName(listed.keyName))
        key.emplace(store, branch.Get(), listed.keyName, source.view, KeyStore::Access::kDelete);
    // A key that is there but will not open for deletion (its access list
    // denies it) cannot be removed.
    const RegistryStatus opened = !branch ? branch.Status()
                                  : key   ? key->Status()
                                          : kRegistryNotFound;
    if (opened != kRegistryOk && opened != kRegistryNotFound) {
        ShowNotice(mainWindow, GetText("_RemoveFailed"));
        return;
    }
    std::optional<UninstallEntry> now;
    if (opened == kRegistryOk)
        now = ReadOpenUninstallEntry(store, key->Get(), source, listed.keyName);
    const RegistrationState state = CompareWithListed(listed, now ? &*now : nullptr);
    if (state != RegistrationState::kAsListed) {
        key.reset();
        ReportNotAsListed(list, state);
        return;
    }

    DeleteOpenKeyTree(store, key->Get(), source.view);
    key.reset();
    // Removed is what is gone: a key still there (a subtree that could not
    // be deleted whole, say) is reported, whatever the deletion said.
    if (KeyExists(store, branch.Get(), listed.keyName, source.view)) {
        ShowNotice(mainWindow, GetText("_RemoveFailed"));
        return;
    }
    list.Remove(*id);
}
