#pragma once
// Puts the selected program on the clipboard, for a support request or a
// note: a line of headings and the program's row, tab-separated.

#include "views/program_list.h"

// Does nothing when no program is selected or the clipboard cannot be had.
void CopySelectedProgram(ProgramList& list);
