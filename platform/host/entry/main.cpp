// The daywarden executable: the platform's entry around the program's WinMain.
#include "host/program_runner.h"
#include "windows.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

int main(int argc, char** argv) {
    return host::runProgram(argc, argv, WinMain);
}
