#pragma once
// Deletes a stale registration after the user confirms.

#include "views/program_list.h"

// Asks about the selected entry, then deletes its key (exactly that key in
// its branch, with everything below it) and removes it from the list. A key
// that cannot be deleted keeps its item and is reported; one that is already
// gone counts as removed.
void RemoveFromList(ProgramList& list);
