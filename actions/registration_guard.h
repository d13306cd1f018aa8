#pragma once
// Acting only on what the user saw: a registration is read again before it
// is uninstalled or removed, and when it is gone or has changed since the
// list was read, nothing is done and the user hears why.

#include "inventory/registration_check.h"
#include "views/program_list.h"

// The registration as it is now, compared with the listed entry.
RegistrationState CheckRegistration(const UninstallEntry& listed);

// Tells the user that the registration is gone (then reads the list again)
// or has changed (reads the list again first, so that its item and details
// show it as it is now, still selected). `state` is not kAsListed.
void ReportNotAsListed(ProgramList& list, RegistrationState state);
