// Drawing helpers for the controls' paint code (the scoped handles they use are winlib/gdi.h's):
// every selection and object made is undone on every path out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wingdi.h"
#include "winlib/gdi.h"
#include "winuser.h"

namespace controls {

void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
void frameSolid(HDC dc, const RECT& rect, COLORREF colour);
void drawText(HDC dc, std::u16string_view text, RECT rect, UINT format);
// A small solid triangle pointing left (-1), right (1) or down (0), centred in the rectangle.
void drawArrow(HDC dc, const RECT& rect, int direction, COLORREF colour);
// The control's font, or the system font when it has none.
HFONT fontOr(HFONT font);
// The same face in bold.
HFONT createBoldVariant(HFONT font);
int textHeight(HDC dc);
int textWidth(HDC dc, std::u16string_view text);
// The pen position after each code unit of text as the whole text is drawn (one measurement, so
// joined letters and marks count as on the screen); element n - 1 is the width of the first n.
std::vector<int> textExtents(HDC dc, std::u16string_view text);

} // namespace controls
