#pragma once
// The real file system for finding a command's program (Windows only).

#include "inventory/command_program.h"

// Paths as this 32-bit process sees them.
const ProgramSearch& SystemProgramSearch();
// Paths as a 64-bit program sees them, for 64-bit registrations: under WOW64
// a path below the system folder leads to "<Windows folder>\Sysnative\...",
// which file checks and process creation from this process see as the 64-bit
// system folder. Without WOW64 it is SystemProgramSearch.
const ProgramSearch& NativeProgramSearch();
