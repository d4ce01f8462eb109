// The process of the program: hand over to a running instance, initialise the controls and the
// window library, create the frame over the work area less the menu bar, run the one message loop
// and tear down in order. Returns the exit code: 0 after handing over, 1 when the frame could not be
// created, else the code WM_QUIT carried.
#pragma once

#include <windows.h>

#include "app/program_parts.h"

int runProgram(HINSTANCE instance, LPCWSTR commandLine, ProgramParts parts);
