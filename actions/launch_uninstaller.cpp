#include "actions/launch_uninstaller.h"

#include "actions/registration_guard.h"
#include "framework/input_block.h"
#include "framework/message_wait.h"
#include "inventory/program_search.h"
#include "inventory/uninstall_command.h"
#include "settings/language_table.h"
#include "views/inventory_scan.h"
#include "views/notices.h"

void LaunchUninstaller(ProgramList& list, UninstallJobs& jobs) {
    HWND mainWindow = list.MainWindow();
    const UninstallEntry* selected = list.SelectedEntry();
    if (!selected) {
        ShowNotice(mainWindow, GetText("_NoItemBeSelected"));
        return;
    }
    // A copy: the rescan below rebuilds the entries.
    const UninstallEntry entry = *selected;
    // What runs is the command of the registration the user saw: one gone
    // or changed since the list was read is not acted on.
    const RegistrationState state = CheckRegistration(entry);
    if (state != RegistrationState::kAsListed) {
        ReportNotAsListed(list, state);
        return;
    }
    // A 64-bit program's files are where a 64-bit program sees them.
    const ProgramSearch& search =
        entry.source.view == RegistryView::k64 ? NativeProgramSearch() : SystemProgramSearch();
    const UninstallCommand command = CommandToRun(entry, search);
    if (command.ambiguous) {
        // Nothing ran and nothing changed: no rescan.
        ShowNotice(mainWindow, GetText("_UninstallAmbiguous") + "\r\n\r\n" + command.commandLine);
        return;
    }

    const InputBlock block(mainWindow);
    ShowWindow(mainWindow, SW_MINIMIZE);
    const UniqueKernelHandle process = command.program.empty()
                                           ? UniqueKernelHandle()
                                           : jobs.Start(command.program, command.commandLine);
    if (process) {
        // Uninstallers often broadcast to every window (a changed PATH, say)
        // and wait for the answers: this thread's windows keep answering.
        WaitPumpingMessages(process.get());
    } else {
        ShowWindow(mainWindow, SW_RESTORE);
        // The command that was to run, not the one stored: they differ for a
        // product of Windows Installer and for an expanded command.
        ShowNotice(mainWindow, GetText("_UninstallFailed") + "\r\n\r\n" + command.commandLine);
    }
    ScanInventory(list);
    ShowWindow(mainWindow, SW_RESTORE);
}
