/*
 * Checks what GDI copy calls leave on a bitmap: raster operations, clipping, conversion between
 * one-bit and colour surfaces, scaling, mirroring, and copies that skip a key colour. Small Canvas
 * objects serve as source and destination, and results are read back as single pixels, a text
 * picture or a count of one colour. The tests build their own canvases, so they can run in any
 * order. Expected values assume that a new Canvas starts out white.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

// Source and destination of one pixel each; pattern is the destination's brush.
COLORREF blitOne(DWORD rop, COLORREF source, COLORREF destination, COLORREF pattern) {
    Canvas src(1, 1);
    Canvas dst(1, 1);
    src.clear(source);
    dst.clear(destination);
    HBRUSH brush = CreateSolidBrush(pattern);
    HGDIOBJ old = SelectObject(dst.dc(), brush);
    BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, rop);
    // The old brush goes back first because DeleteObject refuses a brush that is still selected.
    SelectObject(dst.dc(), old);
    DeleteObject(brush);
    return dst.at(0, 0);
}

} // namespace

TEST(Blit, RasterOperations) {
    // The bits differ enough to tell the operations apart: s & d is RGB(0xC0, 0x0A, 0x03), s | d
    // is RGB(0xFC, 0xAF, 0x3F) and s ^ d is RGB(0x3C, 0xA5, 0x3C).
    const COLORREF s = RGB(0xF0, 0x0F, 0x33);
    const COLORREF d = RGB(0xCC, 0xAA, 0x0F);
    const COLORREF p = RGB(0x12, 0x34, 0x56);
    // Complementing a COLORREF also sets its unused top byte, hence the masks in the table: ~s is
    // 0xFFCCF00F, while the pixel read back is 0xCCF00F.
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s & 0xFFFFFF},
        {"SRCERASE", SRCERASE, s & ~d & 0xFFFFFF},
        {"MERGEPAINT", MERGEPAINT, (~s | d) & 0xFFFFFF},
        {"PATCOPY", PATCOPY, p},
        {"PATINVERT", PATINVERT, p ^ d},
        {"DSTINVERT", DSTINVERT, ~d & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blitOne(c.rop, s, d, p), c.expected) << c.name;
    }
}

TEST(Blit, CopiesClipAndConvertBetweenMonochromeAndColour) {
    Canvas src(4, 4);
    Canvas dst(6, 6);
    SetPixel(src.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc(), 3, 3, RGB(0, 0, 255));
    // The copy covers x 1 to 4 but the clip ends before x 4, so the blue source pixel (3, 3),
    // bound for (4, 4), is not written.
    HRGN clip = CreateRectRgn(0, 0, 4, 6);
    SelectClipRgn(dst.dc(), clip);
    BitBlt(dst.dc(), 1, 1, 4, 4, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dst.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dst.at(4, 4), CLR_INVALID) << "outside the clip region";
    // GetPixel gives CLR_INVALID outside the clip, so the clip must come off before (4, 4) can be
    // shown to have kept its white.
    SelectClipRgn(dst.dc(), nullptr);
    EXPECT_EQ(dst.at(4, 4), RGB(255, 255, 255)) << "clipped away";
    DeleteObject(clip);

    // Monochrome to colour: black takes the text colour, white the background colour.
    HDC monoDc = CreateCompatibleDC(nullptr);
    const BYTE bits[] = {0x80, 0, 0x00, 0}; // 2 rows of 16 bits: (0,0) white, the rest black
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    HGDIOBJ old = SelectObject(monoDc, mono);
    // This conversion takes its two colours from the destination context, so they are set on dst
    // and not on monoDc.
    SetTextColor(dst.dc(), RGB(10, 20, 30));
    SetBkColor(dst.dc(), RGB(200, 100, 50));
    BitBlt(dst.dc(), 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), RGB(200, 100, 50));
    EXPECT_EQ(dst.at(1, 1), RGB(10, 20, 30));

    // Colour to monochrome: the source's background colour becomes white, all else black.
    SetBkColor(src.dc(), RGB(255, 0, 0));
    // Source (0, 0) is red and matches the background colour; (1, 0) still has the canvas's
    // initial white and so turns black.
    BitBlt(monoDc, 0, 0, 2, 2, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(0, 0, 0)) << "white is not the background colour here";
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(Blit, StretchScalesAndMirrors) {
    Canvas src(2, 1);
    SetPixel(src.dc(), 0, 0, RGB(0, 0, 0));
    Canvas dst(4, 2);
    // The source reads "#.", black then the initial white, and each of its pixels grows to a 2 x 2
    // block.
    StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.picture(), rows({"##..", "##.."}));
    // A negative source width starting at the right edge, x 2, walks the columns from right to
    // left, which mirrors the picture.
    StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 2, 0, -2, 1, SRCCOPY);
    EXPECT_EQ(dst.picture(), rows({"..##", "..##"}));
}

TEST(Blit, PatBltFillsWithTheBrushAndScrollingWithinOneSurfaceWorks) {
    Canvas c(4, 4);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    PatBlt(c.dc(), 0, 0, 2, 1, PATCOPY);
    // DSTINVERT ignores the brush: the white bottom row turns black by inversion.
    PatBlt(c.dc(), 0, 3, 4, 1, DSTINVERT);
    EXPECT_EQ(c.picture(), rows({"##..", "....", "....", "####"}));
    // Row 0 lands on row 1, shifted by one. If rows were copied top down without care for the
    // overlap, row 2 would pick up the new row 1 and read "..##".
    BitBlt(c.dc(), 1, 1, 3, 3, c.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(c.picture(), rows({"##..", ".##.", "....", "#..."})) << "overlapping copy reads the old pixels";
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY)) << "PatBlt has no source";
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

TEST(Blit, TransparentImageLeavesTheKeyColourOut) {
    Canvas arrow(3, 3);
    arrow.clear(RGB(255, 0, 255));
    SetPixel(arrow.dc(), 1, 1, RGB(0, 0, 0));
    SetPixel(arrow.dc(), 1, 2, RGB(0, 0, 0));
    Canvas screen(5, 5);
    screen.clear(RGB(0, 255, 0));
    EXPECT_TRUE(TransparentImage(screen.dc(), 1, 1, 3, 3, arrow.dc(), 0, 0, 3, 3, RGB(255, 0, 255)));
    // Arrow pixel (1, 1) is drawn with an offset of (1, 1), so it arrives at (2, 2); the other
    // black pixel arrives at (2, 3).
    EXPECT_EQ(screen.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(screen.at(1, 1), RGB(0, 255, 0)) << "key colour left out";
    EXPECT_EQ(screen.count(RGB(0, 0, 0)), 2);
    // A bitmap works as the source too, scaled.
    const DWORD pixels[] = {0x00FF00FF, 0x00000000};
    HBITMAP strip = CreateBitmap(2, 1, 1, 32, pixels);
    screen.clear(RGB(0, 255, 0));
    // Scaling 2 x 1 to 4 x 2 turns the black right pixel into x 2 to 3 on both rows, four pixels
    // in all.
    EXPECT_TRUE(TransparentImage(screen.dc(), 0, 0, 4, 2, strip, 0, 0, 2, 1, RGB(255, 0, 255)));
    EXPECT_EQ(screen.count(RGB(0, 0, 0)), 4);
    EXPECT_EQ(screen.at(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(screen.at(3, 1), RGB(0, 0, 0));
    DeleteObject(strip);
}
