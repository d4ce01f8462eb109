/*
 * Draws one colour sample inside a saved device context, so that the brush, pen and text settings
 * do not carry over to the caller.
 */
#include "dialogs/colour_swatch.h"

#include "core/background_colours.h"
#include "winlib/gdi.h"

void drawColourSwatch(HDC dc, const RECT& rect, COLORREF colour) {
    const bool automatic = colour == AutoBackgroundColour;
    winlib::OwnedBrush brush(CreateSolidBrush(automatic ? GetSysColor(COLOR_WINDOWTEXT) : colour));
    winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
    // Declared after the brush and pen and so destroyed before them, which deselects both before
    // they are deleted.
    winlib::SavedDC saved(dc);
    SelectObject(dc, brush.get());
    SelectObject(dc, pen.get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    if (automatic) {
        RECT text = rect;
        text.left += 2;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawTextW(dc, u"(Auto)", 6, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}
