#pragma once
// Saves the programs the list shows, as it shows them (searched, hidden and
// sorted), to a file of comma-separated values that spreadsheets open.

#include "views/program_list.h"

// Asks for the file with the system's save dialog (which asks before
// replacing a file), then writes it whole or not at all: UTF-8 with a
// byte-order mark, a line of headings and a record per program. A file that
// cannot be written is reported and left as it was.
void SaveProgramList(ProgramList& list);
