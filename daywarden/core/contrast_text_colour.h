// The text colour that reads on a given background colour.
#pragma once

#include "windef.h"

// Black or white for the background `colour` (0x00BBGGRR), compared as an unsigned number: black
// for 0x00F0F0 up to 0x00FFFF; white below 0xC0C0C0; above it black unless both the red and the
// green byte are 0 (a strong blue).
COLORREF contrastTextColour(COLORREF colour);
