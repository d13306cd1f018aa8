/*
 * Opens the registry editor at the selected entry's source key, with the path built from its
 * source, the WOW64 state and the key name.
 */
#include "actions/jump_to_registry.h"

#include "actions/registry_editor.h"
#include "framework/input_block.h"
#include "framework/wow64.h"
#include "text/code_page.h"

void JumpToRegistry(ProgramList& list) {
    const UninstallEntry* entry = list.SelectedEntry();
    if (!entry) return;
    const std::string path =
        EditorKeyPath(entry->source, RunningUnderWow64(), AnsiFromUtf16(entry->keyName));
    const InputBlock block(list.MainWindow());
    OpenRegistryEditorAt(path);
}
