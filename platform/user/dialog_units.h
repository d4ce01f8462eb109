// Dialog units: a quarter of the font's average character width across, an eighth of its height
// down. With 8-point Tahoma at 96 pixels per inch the base units are 6 by 13 pixels, so a
// template 159 units wide fills the 240-pixel screen.
#pragma once

#include "wingdi.h"

namespace user {

// The font's base units (average width of the 52 letters, rounded; the cell height).
SIZE dialogBaseUnits(HFONT font);
RECT dialogUnitsToPixels(const RECT& units, SIZE base);

} // namespace user
