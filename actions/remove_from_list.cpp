#include "actions/remove_from_list.h"

#include "actions/notices.h"
#include "registry/key_tree_deletion.h"
#include "registry/system_key_store.h"
#include "settings/language_table.h"
#include "settings/language_text.h"
#include "views/program_list.h"

namespace {

// Deletes the registration's key below its own branch, and nothing else.
RegistryStatus DeleteRegistration(const UninstallEntry& entry) {
    KeyStore& store = SystemKeyStore();
    const OpenedKey branch(store, entry.source.root, kUninstallBranchName, entry.source.view);
    if (!branch) return branch.Status();
    return DeleteKeyTree(store, branch.Get(), entry.keyName, entry.source.view);
}

}  // namespace

void RemoveFromList(ProgramInventory& inventory) {
    HWND mainWindow = inventory.MainWindow();
    const int index = inventory.SelectedIndex();
    if (index < 0) {
        ShowNotice(mainWindow, GetText("_NoItemBeSelected"));
        return;
    }
    const std::string question =
        FormatText(GetText("_ConfirmRemove"), ItemText(inventory.ProgramList(), index));
    if (!AskOkCancel(mainWindow, question)) return;

    // The list may have changed while the question was open.
    const UninstallEntry* entry = inventory.SelectedEntry();
    if (!entry || inventory.SelectedIndex() != index) return;
    const RegistryStatus status = DeleteRegistration(*entry);
    if (status != kRegistryOk && status != kRegistryNotFound) {
        ShowNotice(mainWindow, GetText("_RemoveFailed"));
        return;
    }
    inventory.Remove(index);
}
