// The daywarden executable: the platform's entry around the program's WinMain.
#include "editors/editor_install.h"
#include "host/program_runner.h"
#include "windows.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

int main(int argc, char** argv) {
    // The store's own programs: the item editors behind Display and "addrbook.exe".
    editors::install();
    return host::runProgram(argc, argv, WinMain);
}
