#pragma once
// The command that Uninstall starts for a registration, and the program it
// runs. The icon of a registration without "DisplayIcon" is that program's,
// so what the list shows is what would run.

#include <string>

#include "inventory/command_program.h"
#include "inventory/uninstall_entry.h"

struct UninstallCommand {
    // The command line as it is started.
    std::string commandLine;
    // The program it starts, by full path; empty when none is found, and
    // when more than one could be meant.
    std::string program;
    // True for an unquoted command that more than one of its texts could
    // start (LookUpCommandProgram): nothing is started by guess.
    bool ambiguous = false;
};

// For a product of Windows Installer (InstallerProductCode), the installer's
// own program removing the product by its code, "<system folder>\msiexec.exe"
// /x{code}, whatever the registration stores: installers register
// "MsiExec.exe /I{code}" for most products, which repairs them. The program
// is the one in the system folder, never searched for.
// For every other registration, its "UninstallString", with its environment
// references expanded when it is stored as REG_EXPAND_SZ (as the system does
// for such a value, and never otherwise), and the program that line starts
// (LookUpCommandProgram).
UninstallCommand CommandToRun(const UninstallEntry& entry, const ProgramSearch& search);
// Only the command line of CommandToRun, which looks at no file.
std::string UninstallCommandLine(const UninstallEntry& entry, const ProgramSearch& search);
