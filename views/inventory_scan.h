#pragma once
// Rebuilds the program inventory from the registry: a worker thread reads
// every source behind the modal progress dialog (of each registration the
// values the list needs first) and hands its entries over in batches; the
// user-interface thread fills the list as they come.

#include <windows.h>

#include "views/program_list.h"

class ScanProgressDialog;

// Shows the progress dialog, owned by the thread's active window, and returns
// when the scan has ended. The main window takes no input meanwhile. Before
// the main window first shows, the dialog shows only when the scan takes a
// while.
void ScanInventory(ProgramList& list);

// The progress dialog's texts, set while it initialises.
void PrepareScanDialog(ScanProgressDialog& dialog);
// The worker's part: reads the registrations (of each only `values`, all
// when empty) and posts them to the dialog.
void ReadInventory(ProgramList& list, ScanProgressDialog& dialog,
                   const std::vector<std::string>& values);
