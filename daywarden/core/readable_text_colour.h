// Keeping a coloured text readable on the background it is drawn on: a past appointment's grey or a
// clash's red on the selection's navy reads poorly, so a selected row falls back to the
// selection's own text colour for them.
#pragma once

#include "windef.h"

// The contrast between two colours (0x00BBGGRR) as the ratio of their relative luminances, each
// plus 0.05: from 1 (the same) to 21 (black and white).
double contrastRatio(COLORREF a, COLORREF b);

// `text` when it has a contrast of at least 4.5:1 (what small text needs) with `background`;
// otherwise `fallback`.
COLORREF readableTextColour(COLORREF text, COLORREF background, COLORREF fallback);
