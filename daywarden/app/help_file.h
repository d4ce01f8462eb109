// The user guide travels inside the program (resource IDR_HELP_FILE) and is put where the device's
// help viewer finds a bare file name: \Windows\Daywarden.htm.
#pragma once

#include <windows.h>

// Writes the guide when the file is missing or differs from the program's copy. False (with the
// last error set) when the resource is missing or the file cannot be written; a copy already
// there is then left as it was.
bool installHelpFile(HINSTANCE instance);
