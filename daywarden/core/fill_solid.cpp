/*
 * Fills a rectangle without selecting anything into the device context.
 */
#include "core/fill_solid.h"

#include "winlib/gdi.h"

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    winlib::OwnedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}
