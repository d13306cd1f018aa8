#include "inventory/uninstall_command.h"

namespace {
constexpr char kCommandValue[] = "UninstallString";
}  // namespace

UninstallCommand CommandToRun(const UninstallEntry& entry, const ProgramSearch& search) {
    const std::string& stored = ValueOf(entry, kCommandValue);
    UninstallCommand command;
    command.commandLine =
        entry.expandableValues.count(kCommandValue) ? search.ExpandEnvironment(stored) : stored;
    command.program = FindCommandProgram(command.commandLine, search);
    return command;
}
