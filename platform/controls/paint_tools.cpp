/*
 * Wraps the GDI calls that the controls paint and measure with. Each drawing function makes its
 * own brush or pen in a scoped handle and leaves nothing selected in the caller's device context.
 * The measuring functions use whatever font is selected there, so callers select it first.
 */
#include "controls/paint_tools.h"

#include "user/dialog_font.h"

namespace controls {

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const winlib::OwnedBrush brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    const winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, colour));
    // Declared after the pen, so it is destroyed first: the pen leaves the device context before
    // it is deleted.
    const winlib::SelectedObject selected(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo stops short of its end point, so the pixel at x2, y2 is not drawn.
    LineTo(dc, x2, y2);
}

void frameSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const winlib::OwnedBrush brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.get());
}

// The rectangle is a copy because DrawTextW may change it for some formats.
void drawText(HDC dc, std::u16string_view text, RECT rect, UINT format) {
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}

void drawArrow(HDC dc, const RECT& rect, int direction, COLORREF colour) {
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    POINT points[3];
    if (direction == 0) {
        points[0] = {cx - 3, cy - 1};
        points[1] = {cx + 3, cy - 1};
        points[2] = {cx, cy + 2};
    } else {
        // The sign mirrors the triangle: for 1 the base is at cx - 2 and the tip at cx + 2, for -1
        // the reverse.
        points[0] = {cx - 2 * direction, cy - 4};
        points[1] = {cx - 2 * direction, cy + 4};
        points[2] = {cx + 2 * direction, cy};
    }
    const winlib::OwnedBrush brush(CreateSolidBrush(colour));
    const winlib::OwnedPen pen(CreatePen(PS_SOLID, 1, colour));
    const winlib::SelectedObject selectedBrush(dc, brush.get());
    const winlib::SelectedObject selectedPen(dc, pen.get());
    Polygon(dc, points, 3);
}

HFONT fontOr(HFONT font) {
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT createBoldVariant(HFONT font) {
    LOGFONTW logFont{};
    if (GetObjectW(fontOr(font), sizeof(logFont), &logFont) == 0)
        return user::createPointFont(u"Tahoma", 8, FW_BOLD);
    logFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&logFont);
}

int textHeight(HDC dc) {
    TEXTMETRICW metrics{};
    // A failed query yields 13, the same default as MonthMetrics.
    return GetTextMetricsW(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 13;
}

int textWidth(HDC dc, std::u16string_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

std::vector<int> textExtents(HDC dc, std::u16string_view text) {
    std::vector<int> extents(text.size(), 0);
    int fit = 0;
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, &fit, extents.data(), nullptr);
    return extents;
}

} // namespace controls
