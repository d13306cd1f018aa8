#include "actions/remove_from_list.h"

#include "registry/key_tree_deletion.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "views/notices.h"

namespace {

// Deletes the registration's key below its own branch, and nothing else.
RegistryStatus DeleteRegistration(const UninstallEntry& entry) {
    KeyStore& store = SystemKeyStore();
    const OpenedKey branch(store, entry.source.root, kUninstallBranchName, entry.source.view);
    if (!branch) return branch.Status();
    return DeleteKeyTree(store, branch.Get(), entry.keyName, entry.source.view);
}

}  // namespace

void RemoveFromList(ProgramList& list) {
    HWND mainWindow = list.MainWindow();
    const std::optional<EntryId> id = list.SelectedId();
    const UninstallEntry* entry = list.SelectedEntry();
    if (!id || !entry) {
        ShowNotice(mainWindow, GetText("_NoItemBeSelected"));
        return;
    }
    const std::string question =
        FormatText(GetText("_ConfirmRemove"), ValueOf(*entry, "DisplayName"));
    if (!AskOkCancel(mainWindow, question)) return;

    // The list may have changed while the question was open.
    entry = list.SelectedEntry();
    if (!entry || list.SelectedId() != id) return;
    const RegistryStatus status = DeleteRegistration(*entry);
    if (status != kRegistryOk && status != kRegistryNotFound) {
        ShowNotice(mainWindow, GetText("_RemoveFailed"));
        return;
    }
    list.Remove(*id);
}
