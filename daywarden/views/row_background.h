// The background of a row the program draws in a list view, alike in every list: a selected row
// stands on the highlight with the highlight's text colour (and the focus rectangle while it has
// the focus); any other row on its own colour.
#pragma once

#include <windows.h>

struct RowColours {
    COLORREF background;
    COLORREF text;
};

// Fills the row and returns the colours its text goes in: `unselected` unless the row is selected.
RowColours paintRowBackground(HDC dc, const RECT& row, bool selected, bool focused, RowColours unselected);
