// The program's entry, which the platform's host calls.
#include <windows.h>

#include "app/program_parts.h"
#include "app/run_program.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    return runProgram(instance, commandLine, productParts());
}
