/*
 * Draws lines, rectangles, polygons and curves on small canvases and compares the resulting pixels
 * with expected ones. Where a whole picture is compared, it has one string per row, with # for
 * black, . for white and o for the grey fill. Each test starts with a drawing target of its own,
 * but within a test the selected pens and brushes, the drawing mode and the current position carry
 * over from call to call, so the order of calls matters. Many expected results rest on GDI's rule
 * that a rectangle leaves out its right and bottom edges.
 */
#include <gtest/gtest.h>

#include "canvas.h"

TEST(Shapes, FillRectCoversLeftToRightMinusOne) {
    Canvas c(6, 4);
    // Right and bottom are left out: x 1 to 3 and y 1 to 2 are filled, 3 * 2 = 6 pixels. The same
    // count must still hold after the empty rectangle below.
    RECT r{1, 1, 4, 3};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.picture(), rows({"......", ".###..", ".###..", "......"}));
    RECT empty{3, 3, 3, 4};
    FillRect(c.dc(), &empty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.count(RGB(0, 0, 0)), 6);
}

TEST(Shapes, LinesLeaveOutTheirEndPoint) {
    struct Case {
        POINT from, to;
        std::string picture;
    } cases[] = {
        {{0, 0}, {4, 0}, rows({"####.", ".....", ".....", ".....", "....."})},
        {{4, 4}, {4, 0}, rows({".....", "....#", "....#", "....#", "....#"})},
        {{0, 0}, {4, 4}, rows({"#....", ".#...", "..#..", "...#.", "....."})},
        {{2, 2}, {2, 2}, rows({".....", ".....", ".....", ".....", "....."})},
    };
    for (const Case& k : cases) {
        Canvas c(5, 5);
        MoveToEx(c.dc(), k.from.x, k.from.y, nullptr);
        LineTo(c.dc(), k.to.x, k.to.y);
        EXPECT_EQ(c.picture(), k.picture)
            << "line (" << k.from.x << "," << k.from.y << ")-(" << k.to.x << "," << k.to.y << ")";
        POINT now{};
        // MoveToEx hands back the position it replaces, which is how the test learns where LineTo
        // ended.
        MoveToEx(c.dc(), 0, 0, &now);
        EXPECT_EQ(now.x, k.to.x) << "the current position moves to the end point";
    }
    // A shallow line steps down where the true line is nearer the next row.
    Canvas c(7, 5);
    // The line climbs 2 rows over 6 columns. At x = 1 the true y is 3.67, nearest to row 4; at x =
    // 2 it is 3.33, nearest to row 3; at x = 5 it is 2.33, nearest to row 2. The end point x = 6
    // stays white.
    MoveToEx(c.dc(), 0, 4, nullptr);
    LineTo(c.dc(), 6, 2);
    EXPECT_EQ(c.picture(), rows({".......", ".......", ".....#.", "..###..", "##....."}));
}

TEST(Shapes, PolylineJoinsSegmentsAndLeavesOutOnlyTheLastPoint) {
    Canvas c(5, 4);
    const POINT points[] = {{0, 0}, {3, 0}, {3, 3}};
    Polyline(c.dc(), points, 3);
    EXPECT_EQ(c.picture(), rows({"####.", "...#.", "...#.", "....."}));
}

TEST(Shapes, RectangleOutlineExcludesRightAndBottomAndFillsInside) {
    Canvas c(6, 5);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(c.dc(), grey);
    Rectangle(c.dc(), 0, 0, 5, 4);
    EXPECT_EQ(c.picture(), rows({"#####.", "#ooo#.", "#ooo#.", "#####.", "......"}));

    // No pen: the fill alone, one pixel smaller each way. No brush: the outline alone.
    c.clear(RGB(255, 255, 255));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 0, 0, 5, 4);
    EXPECT_EQ(c.picture(), rows({"oooo..", "oooo..", "oooo..", "......", "......"}));
    c.clear(RGB(255, 255, 255));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 1, 1, 4, 4);
    EXPECT_EQ(c.picture(), rows({"......", ".###..", ".#.#..", ".###..", "......"}));
    SelectObject(c.dc(), old);
    DeleteObject(grey);
}

TEST(Shapes, PolygonFillsPixelCentresInsideThenOutlinesWithThePen) {
    Canvas c(8, 5);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // The colour picker's arrow: a downward triangle 6 wide and 3 high.
    const POINT arrow[] = {{1, 1}, {7, 1}, {4, 4}};
    Polygon(c.dc(), arrow, 3);
    EXPECT_EQ(c.picture(), rows({"........", ".#####..", "..###...", "...#....", "........"}));

    c.clear(RGB(255, 255, 255));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    // Polygon's vertices are pixels to cover, so x = 5 and y = 4 are drawn, unlike with Rectangle,
    // which would stop one short of them.
    const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    Polygon(c.dc(), square, 4);
    EXPECT_EQ(c.picture(), rows({"........", ".#####..", ".#...#..", ".#...#..", ".#####.."}))
        << "the closing edge is drawn, so every vertex is covered";
}

TEST(Shapes, EllipseAndRoundRectStayInsideTheirBoundsAndAreSymmetric) {
    for (bool round : {false, true}) {
        Canvas c(12, 10);
        SelectObject(c.dc(), GetStockObject(GRAY_BRUSH));
        if (round) {
            RoundRect(c.dc(), 1, 1, 11, 9, 4, 4);
        } else {
            Ellipse(c.dc(), 1, 1, 11, 9);
        }
        const RECT ink = c.inked();
        EXPECT_EQ(ink.left, 1);
        EXPECT_EQ(ink.top, 1);
        EXPECT_EQ(ink.right, 11);
        EXPECT_EQ(ink.bottom, 9);
        for (int y = 1; y < 9; ++y) {
            for (int x = 1; x < 11; ++x) {
                // The bounds 1 to 11 hold the pixels 1 to 10, so x pairs with 11 - x: 1 with 10, 5
                // with 6. Rows pair as y with 9 - y: 1 with 8.
                ASSERT_EQ(c.at(x, y), c.at(11 - (x - 1) - 1 + 0, y))
                    << "mirror left-right at " << x << "," << y;
                ASSERT_EQ(c.at(x, y), c.at(x, 9 - (y - 1) - 1)) << "mirror top-bottom at " << x << "," << y;
            }
        }
        EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255)) << "corners are cut";
        EXPECT_EQ(c.at(6, 5), RGB(128, 128, 128)) << "filled with the brush";
        EXPECT_EQ(c.at(1, 5), RGB(0, 0, 0)) << "outlined with the pen";
    }
}

TEST(Shapes, FrameInvertAndFocusRectangles) {
    Canvas c(5, 4);
    RECT r{0, 0, 5, 4};
    FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.picture(), rows({"#####", "#...#", "#...#", "#####"}));
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.picture(), rows({".....", ".###.", ".###.", "....."}));

    c.clear(RGB(255, 255, 255));
    // Border pixels whose x + y is even are inverted and the others are skipped. Inverting twice
    // gives the first colour back, so the second call below must leave 5 * 4 = 20 white pixels.
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.picture(), rows({"#.#.#", ".....", "#...#", ".#.#."}));
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.count(RGB(255, 255, 255)), 20) << "a second focus rectangle takes the first away";
}

TEST(Shapes, PensStylesWidthsAndRop2) {
    Canvas c(30, 3);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(c.dc(), dash);
    // In opaque mode the gaps of a dashed line are filled with the background colour; transparent
    // mode leaves them as they were.
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 30, 0);
    int drawn = 0;
    for (int x = 0; x < 30; ++x) {
        drawn += c.at(x, 0) == RGB(0, 0, 0);
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 30) << "a dashed line has gaps";
    EXPECT_EQ(c.at(20, 0), RGB(255, 255, 255));
    EXPECT_EQ(c.at(26, 0), RGB(0, 0, 0)) << "the pattern repeats";

    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(c.dc(), wide);
    c.clear(RGB(255, 255, 255));
    MoveToEx(c.dc(), 2, 1, nullptr);
    LineTo(c.dc(), 10, 1);
    EXPECT_EQ(c.at(5, 0), RGB(0, 0, 0));
    EXPECT_EQ(c.at(5, 2), RGB(0, 0, 0));

    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    c.clear(RGB(255, 0, 0));
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 30, 1);
    EXPECT_EQ(c.at(3, 1), RGB(255, 0, 0)) << "black XOR leaves the screen";
    SetROP2(c.dc(), R2_NOT);
    // Starts from (30, 1), where the line before ended, and runs back over the same row. R2_NOT
    // ignores the pen and inverts the screen, so red turns to cyan.
    LineTo(c.dc(), 0, 1);
    EXPECT_EQ(c.at(3, 1), RGB(0, 255, 255));
    SelectObject(c.dc(), old);
    EXPECT_TRUE(DeleteObject(dash));
    EXPECT_TRUE(DeleteObject(wide));
}

TEST(Shapes, SetPixelOnMonochromeBitmapSnapsToBlackOrWhite) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    // SetPixel returns the colour that was really stored, not the one asked for: a light colour
    // comes back as white and the dark red below as black.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 240, 230)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(100, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID) << "outside the bitmap";
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);
}
