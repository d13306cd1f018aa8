#pragma once
// A program as a row of text for other programs: the Details view's six
// columns, then the registry key (as the registry editor shows it) and the
// command that Uninstall starts.

#include <string>
#include <vector>

#include "inventory/uninstall_entry.h"

// For the clipboard the columns read as the list shows them; for a file the
// date is written yyyy-mm-dd and the size as a number of KiB.
enum class ExportStyle { kAsShown, kForFiles };

std::vector<std::string> ExportHeadings();
std::vector<std::string> ExportFields(const UninstallEntry& entry, ExportStyle style);
