#pragma once
// Finds where each program's icon lives, as a scan would, for the icon
// loader's thread: it touches files (the command's program is looked for), so
// it runs only for the programs the list shows, never for every one read.
// The files and folders it has seen are kept until it is dropped. An entry
// that a scan read only in part is read whole here first.

#include "inventory/cached_program_search.h"
#include "inventory/icon_location.h"
#include "inventory/local_files_only.h"
#include "inventory/uninstall_entry.h"
#include "settings/path_macros.h"

class EntryIconFinder {
public:
    EntryIconFinder();
    EntryIconFinder(const EntryIconFinder&) = delete;
    EntryIconFinder& operator=(const EntryIconFinder&) = delete;

    IconLocation Find(const UninstallEntry& entry) const;

private:
    PathExpander expander_;
    // No file of the network is looked at: a server that does not answer
    // would hold the icons up for as long as it takes to give up.
    LocalFilesOnly local_;
    LocalFilesOnly nativeLocal_;
    CachedProgramSearch search_;
    CachedProgramSearch nativeSearch_;
};
