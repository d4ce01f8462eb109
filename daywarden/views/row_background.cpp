/*
 * Fills one row and returns the matching text colours, so that a caller drawing with the result
 * stays readable on either background.
 */
#include "views/row_background.h"

#include "core/fill_solid.h"

RowColours paintRowBackground(HDC dc, const RECT& row, bool selected, bool focused, RowColours unselected) {
    if (!selected) {
        fillSolid(dc, row, unselected.background);
        return unselected;
    }
    FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Drawn after the fill, because the focus rectangle is XORed onto the pixels already there.
    if (focused)
        DrawFocusRect(dc, &row);
    return RowColours{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
}
