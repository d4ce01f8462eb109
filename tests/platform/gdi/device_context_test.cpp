/*
 * Checks the bookkeeping behind device contexts and the handles selected into them: which
 * selections, deletions and restores succeed, and what they return. The tests work either on a
 * Canvas, which pairs a memory context with a bitmap, or on a context made over a gdi::Surface
 * with an origin and a visible region. A selected object can't be deleted, so the tests put the
 * earlier object back before they delete their own. Saved states count as holders too, which makes
 * the order of SaveDC, RestoreDC and SelectObject matter throughout.
 */
#include <gtest/gtest.h>

#include "canvas.h"
#include "gdi/surface_dc.h"

TEST(DeviceContext, SelectObjectReturnsThePreviousObjectOfThatKind) {
    Canvas c(4, 4);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(c.dc(), red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc(), blue), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(BLACK_PEN)), red);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), blue);
    EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(c.dc()), static_cast<DWORD>(OBJ_MEMDC));
    // The red pen was already swapped out above. The blue brush is still selected and has to leave
    // the context before DeleteObject will take it.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
}

TEST(DeviceContext, SelectedAndWrongHandlesAreRefusedStockObjectsSurvive) {
    Canvas c(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(c.dc(), brush);
    EXPECT_FALSE(DeleteObject(brush)) << "selected";
    // The saved state keeps its own hold on the brush, so replacing the live selection on the next
    // line isn't enough to free it.
    SaveDC(c.dc());
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush)) << "still held by a saved state";
    // Restoring selects the brush again, so the stock brush has to be selected a second time
    // before the deletion can succeed.
    RestoreDC(c.dc(), -1);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "already deleted";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // The brush handle is stale from here on. Stale, made-up and null handles each fail with the
    // result of the call in question: null, CLR_INVALID or 0.
    EXPECT_EQ(SelectObject(c.dc(), brush), nullptr);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1234), GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(0x999999)), 0);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(GetStockObject(BLACK_PEN)))) << "a pen is not a context";

    HBRUSH system = CreateSolidBrush(RGB(0, 0, 128));
    // For a permanent brush DeleteObject reports success but leaves the object alive, the same as
    // for stock objects.
    EXPECT_TRUE(gdi::makePermanent(system));
    EXPECT_TRUE(DeleteObject(system));
    EXPECT_EQ(GetObjectType(system), static_cast<DWORD>(OBJ_BRUSH))
        << "a permanent brush survives DeleteObject";

    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH))
        << "stock objects stay";
}

TEST(DeviceContext, ABitmapIsSelectedIntoOneContextAtATime) {
    Canvas c(4, 4);
    HDC other = CreateCompatibleDC(c.dc());
    // The bitmap is still selected into the canvas's own context, which blocks both a second
    // selection and its deletion.
    EXPECT_EQ(SelectObject(other, c.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(c.bitmap()));
    HBITMAP own = CreateCompatibleBitmap(other, 3, 2);
    HGDIOBJ stock = SelectObject(other, own);
    EXPECT_NE(stock, nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObjectW(own, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 1) << "compatible with a fresh memory context: monochrome";
    // The stock bitmap goes back first, as own can't be deleted while other holds it.
    SelectObject(other, stock);
    EXPECT_TRUE(DeleteObject(own));
    EXPECT_TRUE(DeleteDC(other));
}

TEST(DeviceContext, SaveAndRestoreByRelativeAndAbsoluteLevel) {
    Canvas c(4, 4);
    SetTextColor(c.dc(), RGB(1, 1, 1));
    const int first = SaveDC(c.dc());
    SetTextColor(c.dc(), RGB(2, 2, 2));
    SetBkMode(c.dc(), TRANSPARENT);
    const int second = SaveDC(c.dc());
    SetTextColor(c.dc(), RGB(3, 3, 3));
    SaveDC(c.dc());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // This pops the third save, which was taken after the colour became 3, so the colour doesn't
    // change. Restoring to level 1 then drops the second save as well and brings back colour 1 and
    // the opaque mode from before it. The stack is now empty, so both further restores fail.
    EXPECT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetTextColor(c.dc()), RGB(3, 3, 3));
    EXPECT_TRUE(RestoreDC(c.dc(), first)) << "an absolute level pops everything above it";
    EXPECT_EQ(GetTextColor(c.dc()), RGB(1, 1, 1));
    EXPECT_EQ(GetBkMode(c.dc()), OPAQUE);
    EXPECT_FALSE(RestoreDC(c.dc(), -1)) << "nothing left to restore";
    EXPECT_FALSE(RestoreDC(c.dc(), 5));
}

TEST(DeviceContext, ObjectsDescribeThemselves) {
    LOGFONTW in{};
    in.lfHeight = -12;
    in.lfWeight = FW_BOLD;
    in.lfStrikeOut = 1;
    // Seven units are the six letters and the terminating null.
    std::copy_n(u"Tahoma", 7, in.lfFaceName);
    HFONT font = CreateFontIndirectW(&in);
    LOGFONTW out{};
    EXPECT_EQ(GetObjectW(font, sizeof out, &out), static_cast<int>(sizeof out));
    EXPECT_EQ(out.lfHeight, -12);
    EXPECT_EQ(out.lfWeight, FW_BOLD);
    EXPECT_EQ(out.lfStrikeOut, 1);
    EXPECT_EQ(std::u16string(out.lfFaceName), u"Tahoma");
    // With a null buffer the call returns the size the caller has to provide.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    DeleteObject(font);

    LOGPEN pen{};
    GetObjectW(GetStockObject(WHITE_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));

    Canvas c(2, 2);
    EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(c.dc(), HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(c.dc(), VERTRES), 320);
    EXPECT_EQ(GetDeviceCaps(c.dc(), BITSPIXEL), 32);
}

TEST(DeviceContext, ClippingToTheVisibleRegionAndTheOwnClip) {
    gdi::Surface surface(10, 10, 0xFFFFFF);
    // A window at (2, 2) whose right part is covered: only surface x 2..5 of rows 2..7 show.
    gdi::Region visible(RECT{2, 2, 6, 8});
    // The visible region is in surface coordinates, while drawing calls use logical ones that
    // start at the origin. Surface x 2 to 6 is therefore logical 0 to 4, and the oversized fill
    // below reaches just 4 by 6 pixels.
    HDC dc = gdi::createSurfaceDC(surface, POINT{2, 2}, visible);
    RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int black = 0;
    for (std::uint32_t p : surface.pixels()) {
        black += p == 0;
    }
    EXPECT_EQ(black, 4 * 6);
    EXPECT_EQ(surface.pixel(2, 2), 0u) << "logical (0, 0) is at the origin";
    EXPECT_EQ(surface.pixel(6, 2), 0xFFFFFFu);

    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 4) << "clip box in the context's own coordinates";

    surface.fill(0xFFFFFF);
    HRGN own = CreateRectRgn(1, 1, 10, 3);
    EXPECT_EQ(SelectClipRgn(dc, own), SIMPLEREGION);
    // Taking out column 2 leaves x 1 and x 3 to 9, two separate pieces and so a complex region.
    // The intersection that follows keeps the single pixel (1, 1), and RestoreDC brings the two
    // pieces back because the clip is part of the saved state.
    EXPECT_EQ(ExcludeClipRect(dc, 2, 0, 3, 10), COMPLEXREGION);
    SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 2, 2), SIMPLEREGION);
    RestoreDC(dc, -1);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Own clip (1,1)-(10,3) less column 2, within the visible (0,0)-(4,6): logical x 1 and 3, rows 1-2.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The origin (2, 2) is added here: logical columns 1 and 3 land on surface 3 and 5,
            // and logical rows 1 and 2 on 3 and 4.
            const bool expect = (y == 3 || y == 4) && (x == 3 || x == 5);
            EXPECT_EQ(surface.pixel(x, y) == 0, expect) << x << "," << y;
        }
    }
    EXPECT_FALSE(DeleteDC(dc)) << "surface contexts go back through the window layer";
    EXPECT_TRUE(gdi::deleteSurfaceDC(dc));
    EXPECT_FALSE(gdi::deleteSurfaceDC(dc));
    DeleteObject(own);
}

TEST(DeviceContext, RegionsBehindHandles) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 0, 15, 10);
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    // The two overlap in x 5 to 10, so their union is the single rectangle 0 to 15. XOR drops the
    // overlap and leaves 0 to 5 and 10 to 15, which is why x 7 is outside and x 12 inside.
    EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), SIMPLEREGION);
    RECT box{};
    GetRgnBox(result, &box);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(CombineRgn(result, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(result, 7, 5));
    EXPECT_TRUE(PtInRegion(result, 12, 5));
    EXPECT_EQ(CombineRgn(result, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(result, a));
    EXPECT_EQ(OffsetRgn(result, 5, 0), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(result, b));
    EXPECT_EQ(CombineRgn(result, a, reinterpret_cast<HRGN>(0x77), RGN_AND), ERROR);
    for (HRGN r : {a, b, result}) {
        EXPECT_TRUE(DeleteObject(r));
    }
}

TEST(DeviceContext, BalanceCheckNamesWhatAPaintLeftBehind) {
    gdi::Surface surface(4, 4);
    HDC dc = gdi::createSurfaceDC(surface, POINT{0, 0}, gdi::Region(surface.bounds()));
    EXPECT_FALSE(gdi::dcImbalance(dc).has_value());
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    SaveDC(dc);
    auto problem = gdi::dcImbalance(dc);
    // An ASSERT stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("pen"), std::string::npos);
    EXPECT_NE(problem->find("saved"), std::string::npos);
    // The state was saved with the pen already selected, so restoring alone doesn't balance the
    // context; the old pen has to be selected again too.
    RestoreDC(dc, -1);
    SelectObject(dc, old);
    EXPECT_FALSE(gdi::dcImbalance(dc).has_value());
    DW_ASSERT_DC_BALANCED(dc);
    gdi::deleteSurfaceDC(dc);
    DeleteObject(pen);
}
