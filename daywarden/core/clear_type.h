// The shell's ClearType switch, which decides the quality of the program's fonts.
#pragma once

// True only when HKCU\Software\Microsoft\Shell "ClearType" reads exactly 1.
bool isClearTypeOn();
