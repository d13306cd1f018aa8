#pragma once
// Rebuilds the program inventory from the registry: a worker thread reads
// every source behind the modal progress dialog and hands its entries over in
// batches; the user-interface thread fills the list as they come.

#include <windows.h>

#include <memory>

#include "views/program_list.h"

class ScanProgressDialog;

// The registry read ahead on a thread of its own, while the main window is
// still being made: its first scan then hands on what was read. Never more
// than a few batches wait to be taken; ending it unused stops the reading.
class InventoryReading;
struct DestroyInventoryReading {
    void operator()(InventoryReading* reading) const;
};
using InventoryReadingPtr = std::unique_ptr<InventoryReading, DestroyInventoryReading>;
// Null when no thread could be made.
InventoryReadingPtr StartInventoryReading();

// Shows the progress dialog, owned by the thread's active window, and returns
// when the scan has ended. The main window takes no input meanwhile. With a
// reading started ahead, the scan takes its entries instead of reading again.
void ScanInventory(ProgramList& list, InventoryReadingPtr reading = nullptr);

// The progress dialog's texts, set while it initialises.
void PrepareScanDialog(ScanProgressDialog& dialog);
// The worker's part: reads the registrations and posts them to the dialog.
void ReadInventory(ProgramList& list, ScanProgressDialog& dialog);
