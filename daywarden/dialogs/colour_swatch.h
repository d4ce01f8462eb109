// The colour swatch that the colour picker draws on its button and on each of its rows.
#pragma once

#include <windows.h>

// Draws the swatch in `rect`: the colour with a grey outline; for the automatic marker
// (0xFF000000) the window-text colour with "(Auto)" in white over it.
void drawColourSwatch(HDC dc, const RECT& rect, COLORREF colour);
