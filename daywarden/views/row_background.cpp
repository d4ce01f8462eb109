#include "views/row_background.h"

#include "core/owned_gdi_object.h"

RowColours paintRowBackground(HDC dc, const RECT& row, bool selected, bool focused, RowColours unselected) {
    if (!selected) {
        OwnedGdiObject<HBRUSH> brush(CreateSolidBrush(unselected.background));
        FillRect(dc, &row, brush.get());
        return unselected;
    }
    FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (focused)
        DrawFocusRect(dc, &row);
    return RowColours{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
}
