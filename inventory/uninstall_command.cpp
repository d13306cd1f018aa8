/*
 * Builds the command line that uninstalls a registration and finds the program it starts. Both
 * public functions first ask InstallerProductCode: a code selects the installer's remove command,
 * built from InstallerProgram and RemoveProductCommand; otherwise the stored "UninstallString" is
 * used, expanded only when stored as expandable. CommandToRun then adds the program, taken from
 * the system folder or from LookUpCommandProgram.
 */
#include "inventory/uninstall_command.h"

#include "inventory/product_code.h"

namespace {

constexpr char kCommandValue[] = "UninstallString";
constexpr char kInstallerProgram[] = "msiexec.exe";
constexpr char kRemoveProduct[] = " /x";

// The installer's program in the system folder; its bare name when the
// folder is unknown, which starts nothing.
std::string InstallerProgram(const ProgramSearch& search) {
    const std::string system = search.SystemDirectory();
    return system.empty() ? kInstallerProgram : system + "\\" + kInstallerProgram;
}

std::string RemoveProductCommand(const std::string& program, const std::string& productCode) {
    // The quotes keep the program's path one argument even when it holds spaces, and the code
    // follows /x with no space: for folder S and code C the line is "S\msiexec.exe" /xC.
    return "\"" + program + "\"" + kRemoveProduct + productCode;
}

}  // namespace

std::string UninstallCommandLine(const UninstallEntry& entry, const ProgramSearch& search) {
    if (const auto productCode = InstallerProductCode(entry))
        return RemoveProductCommand(InstallerProgram(search), *productCode);
    const std::string& stored = ValueOf(entry, kCommandValue);
    return entry.values.IsExpandable(kCommandValue) ? search.ExpandEnvironment(stored) : stored;
}

UninstallCommand CommandToRun(const UninstallEntry& entry, const ProgramSearch& search) {
    UninstallCommand command;
    if (const auto productCode = InstallerProductCode(entry)) {
        const std::string program = InstallerProgram(search);
        command.commandLine = RemoveProductCommand(program, *productCode);
        // Without a system folder the program is the bare name and program stays empty, so nothing
        // is started from a searched path.
        if (!search.SystemDirectory().empty()) command.program = search.MapPath(program);
        return command;
    }
    command.commandLine = UninstallCommandLine(entry, search);
    const ProgramLookup lookup = LookUpCommandProgram(command.commandLine, search);
    command.program = lookup.program;
    // Only kAmbiguous sets the flag; any other outcome leaves it false with whatever program the
    // lookup returned.
    command.ambiguous = lookup.outcome == ProgramLookup::Outcome::kAmbiguous;
    return command;
}
