#include "actions/launch_uninstaller.h"

#include <vector>

#include "actions/notices.h"
#include "framework/input_block.h"
#include "framework/message_wait.h"
#include "inventory/command_program.h"
#include "inventory/inventory_scan.h"
#include "inventory/program_search.h"
#include "settings/language_table.h"

namespace {

constexpr char kCommandValue[] = "UninstallString";

std::string ExpandEnvironment(const std::string& text) {
    const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0) return text;
    std::vector<char> expanded(size + 1);
    if (ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size + 1) == 0) return text;
    return expanded.data();
}

}  // namespace

void LaunchUninstaller(ProgramInventory& inventory, UninstallJobs& jobs) {
    HWND mainWindow = inventory.MainWindow();
    if (inventory.SelectedIndex() < 0) {
        ShowNotice(mainWindow, GetText("_NoItemBeSelected"));
        return;
    }
    const UninstallEntry* selected = inventory.SelectedEntry();
    if (!selected) return;
    // A copy: the rescan below rebuilds the entries.
    const UninstallEntry entry = *selected;
    const std::string& stored = ValueOf(entry, kCommandValue);
    const std::string command =
        entry.expandableValues.count(kCommandValue) ? ExpandEnvironment(stored) : stored;
    // A 64-bit program's files are where a 64-bit program sees them.
    const ProgramSearch& search =
        entry.source.view == RegistryView::k64 ? NativeProgramSearch() : SystemProgramSearch();
    const ProgramLookup lookup = LookUpCommandProgram(command, search);
    if (lookup.outcome == ProgramLookup::Outcome::kAmbiguous) {
        // Nothing ran and nothing changed: no rescan.
        ShowNotice(mainWindow, GetText("_UninstallAmbiguous") + "\r\n\r\n" + stored);
        return;
    }
    const std::string& program = lookup.program;

    const InputBlock block(mainWindow);
    ShowWindow(mainWindow, SW_MINIMIZE);
    const UniqueKernelHandle process =
        program.empty() ? UniqueKernelHandle() : jobs.Start(program, command);
    if (process) {
        // Uninstallers often broadcast to every window (a changed PATH, say)
        // and wait for the answers: this thread's windows keep answering.
        WaitPumpingMessages(process.get());
    } else {
        ShowWindow(mainWindow, SW_RESTORE);
        ShowNotice(mainWindow, GetText("_UninstallFailed") + "\r\n\r\n" + stored);
    }
    ScanInventory(inventory);
    ShowWindow(mainWindow, SW_RESTORE);
}
