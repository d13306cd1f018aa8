#pragma once
// Registrations in every place the program lists them from (every Source of
// tests/support/uninstall_registrations.h), as a scenario's fixture: keys are
// written by their exact UTF-16 names into their source's branch and view,
// and read back through both views before a scenario trusts them.

#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/uninstall_registrations.h"

// String values by name (plain ASCII), in byte order of the names, as the
// details list shows them.
using StringValues = std::map<std::string, std::string>;
using Rows = std::vector<std::pair<std::string, std::string>>;

struct SourceRegistration {
    Source source;
    std::wstring keyName;
    StringValues values;
    std::set<std::string> expandable = {};  // values stored as REG_EXPAND_SZ
};

// The text with this process's environment references expanded, as the
// program, which inherits the environment, expands a REG_EXPAND_SZ value.
std::string ExpandedText(const std::string& text);
// The details list's rows for the registration: its values as stored and,
// when Uninstall runs its command expanded, that command last.
Rows RowsOf(const SourceRegistration& registration);
// True when the program lists it: it has a display name and a command.
bool IsListed(const SourceRegistration& registration);

// Deletes every subkey of every source's branch (by exact name, in the
// source's own view); true when all of them are empty afterwards.
bool ClearEverySource();

// Writes the registration's key into its source's branch and view; true on
// success.
bool WriteSourceRegistration(const SourceRegistration& registration);

// Success when the registry holds exactly these registrations: each branch
// has exactly their keys, and each key reads, through the 32-bit and the
// 64-bit view alike, as what was written for the view (a machine key that
// was written for one view only must not open in the other; the user's
// branch is one key in both).
testing::AssertionResult HoldsExactly(const std::vector<SourceRegistration>& registrations);
