#pragma once
// Opens the registry editor at the selected registration's key.

#include "views/program_list.h"

// The key is the one the registration was read from, as the editor shows it;
// the main window takes no input while the editor is driven.
void JumpToRegistry(ProgramList& list);
