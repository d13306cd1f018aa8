#pragma once
// Whether this 32-bit program runs on a 64-bit Windows (Windows only).

bool RunningUnderWow64();
