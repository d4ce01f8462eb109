// The executable's start: host options, the device, the clock, the backend, then the program's
// WinMain on its own user-interface thread with the rest of the command line.
#pragma once

#include "windef.h"

namespace host {

using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);

// Returns the process exit code: the program's, or 2 for bad options, a device that cannot be
// opened or a script that stopped at a bad line.
int runProgram(int argc, char** argv, WinMainFunction winMain);

// The instance handle the program gets (its resources are registered under it).
HINSTANCE programInstance();

} // namespace host
