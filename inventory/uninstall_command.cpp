#include "inventory/uninstall_command.h"

namespace {
constexpr char kCommandValue[] = "UninstallString";
}  // namespace

std::string UninstallCommandLine(const UninstallEntry& entry, const ProgramSearch& search) {
    const std::string& stored = ValueOf(entry, kCommandValue);
    return entry.values.IsExpandable(kCommandValue) ? search.ExpandEnvironment(stored) : stored;
}

UninstallCommand CommandToRun(const UninstallEntry& entry, const ProgramSearch& search) {
    UninstallCommand command;
    command.commandLine = UninstallCommandLine(entry, search);
    command.program = FindCommandProgram(command.commandLine, search);
    return command;
}
