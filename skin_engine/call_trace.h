#pragma once
// What the engine received, for the tests that drive it: when the variable
// UNINSTALLER_SKIN_TRACE names a file, each call appends one line to it.
// UNINSTALLER_SKIN_FAIL, when set, names one call that is to report failure
// (or "NoGammaControl": GetGammaControl succeeds without an object).

#include <string>

void TraceCall(const std::string& line);
bool CallShouldFail(const char* call);
