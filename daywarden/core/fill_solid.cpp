/*
 * FillRect takes the brush without selecting it into the DC, so it can be deleted on return.
 */
#include "core/fill_solid.h"

#include "core/owned_gdi_object.h"

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    OwnedGdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}
