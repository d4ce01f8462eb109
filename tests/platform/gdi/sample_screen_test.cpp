// Draws a sample screen the way the program's views draw (a date bar, list rows with icons, a week
// row with its free-time bar, text in the three view sizes) and writes it as a PNG to look at:
// $DW_BINARY_DIR/gdi_sample_screen.png, or the temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "gdi/surface_dc.h"

namespace {

// A negative height asks for the character height and lets the cell come out taller: -11 gives
// Tahoma a 13-pixel cell. The caller owns the returned font and must delete it once no DC has it
// selected.
HFONT font(LONG height, LONG weight, BYTE quality, bool strike = false) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfQuality = quality;
    f.lfStrikeOut = strike ? 1 : 0;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    return CreateFontIndirectW(&f);
}

// Builds the icon in three steps: a 32-bit colour bitmap, a 1-bit mask made from the alpha bytes,
// and CreateIconIndirect to join them. The caller owns the icon and must pass it to DestroyIcon.
HICON bell() {
    gdi::Surface s(16, 16);
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 0);
    for (int y = 2; y < 14; ++y) {
        // The shape widens by one pixel on each side every second row: y = 2 covers x 7 to 8, y =
        // 13 covers x 2 to 13.
        for (int x = 8 - (y - 2) / 2 - 1; x <= 8 + (y - 2) / 2; ++x) {
            std::uint8_t* p = &rgba[(y * 16 + x) * 4];
            p[0] = 230, p[1] = 180, p[2] = 0, p[3] = 255;
        }
    }
    gdi::Surface pixels(16, 16);
    for (int i = 0; i < 256; ++i) {
        // Packs red, green and blue as 0xRRGGBB, so 230, 180, 0 becomes 0xE6B400. The alpha byte
        // is left out here; it decides the mask below.
        pixels.pixels()[i] = (rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2];
    }
    // Through a bitmap and mask, as CreateIconIndirect takes them.
    HBITMAP colour = CreateBitmap(16, 16, 1, 32, pixels.pixels().data());
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    for (int i = 0; i < 256; ++i) {
        // A black mask pixel lets the icon's colour replace the screen and a white one keeps the
        // screen, so pixels with zero alpha become transparent.
        SetPixel(dc, i % 16, i / 16, rgba[i * 4 + 3] ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so these two still belong to this function.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

void text(HDC dc, int x, int y, const char16_t* s) {
    ExtTextOutW(dc, x, y, 0, nullptr, s, static_cast<UINT>(std::char_traits<char16_t>::length(s)), nullptr);
}

} // namespace

TEST(SampleScreen, DrawsLegiblyAndIsWrittenAsPng) {
    gdi::Surface surface(240, 320, 0xFFFFFF);
    HDC dc = gdi::createSurfaceDC(surface, POINT{0, 0}, gdi::Region(surface.bounds()));
    // Remembers the DC's first font, pen, brush and colours. RestoreDC at the end puts them back,
    // which takes the test's own objects out of the DC before they are deleted.
    const int saved = SaveDC(dc);

    // Navigation bar and date bar.
    RECT bar{0, 0, 240, 26};
    HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &bar, navy);
    HFONT bold8 = font(-11, FW_BOLD, CLEARTYPE_QUALITY);
    SelectObject(dc, bold8);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT title{6, 0, 200, 26};
    DrawTextW(dc, u"Calendar", -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT dateBar{2, 26, 238, 48};
    DrawTextW(dc, u"Tuesday, 22 December 2026", -1, &dateBar, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    MoveToEx(dc, 0, 47, nullptr);
    LineTo(dc, 240, 47);

    // List rows: icon, time and subject, a separator line in button-face grey.
    HICON icon = bell();
    HFONT regular8 = font(-11, FW_NORMAL, CLEARTYPE_COMPAT_QUALITY);
    SelectObject(dc, regular8);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    const char16_t* rows[] = {u"08:00-09:00 Team meeting", u"12:30-13:30 Lunch with Ann",
                              u"15:00-15:30 Dentist & check-up"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 20 pixels high with tops at 50, 70 and 90, so the list ends at 110, above the
        // week row at 118.
        const int top = 50 + i * 20;
        RECT row{0, top, 240, top + 20};
        if (i == 1) {
            HBRUSH highlight = CreateSolidBrush(RGB(0, 0, 128));
            FillRect(dc, &row, highlight);
            DeleteObject(highlight);
            SetTextColor(dc, RGB(255, 255, 255));
            // The focus rectangle inverts what is already there, so it has to follow the fill.
            DrawFocusRect(dc, &row);
        } else {
            SetTextColor(dc, i == 2 ? RGB(255, 0, 0) : RGB(0, 128, 0));
        }
        DrawIconEx(dc, 2, top + 2, icon, 16, 16, 0, nullptr, DI_NORMAL);
        RECT line{20, top, 238, top + 20};
        DrawTextW(dc, rows[i], -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        HGDIOBJ oldPen = SelectObject(dc, grey);
        MoveToEx(dc, 2, top + 19, nullptr);
        LineTo(dc, 238, top + 19);
        SelectObject(dc, oldPen);
    }

    // A week row: bold 9-point label, 7-point entries, a free-time bar with busy spans.
    SetTextColor(dc, RGB(0, 0, 0));
    HFONT label = font(-12, FW_BOLD, CLEARTYPE_QUALITY);
    HFONT entry = font(-9, FW_NORMAL, CLEARTYPE_QUALITY);
    SelectObject(dc, label);
    // Opaque mode fills the text cell with the background colour, which gives the label its navy
    // block. It stays on for the entries, so their cells are painted white.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    text(dc, 2, 118, u"22 (T)");
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 2, 140, 42, 150);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // The frame spans x 2 to 41 and y 140 to 149, so its inside is x 3 to 40 and y 141 to 148. The
    // busy span starts 13 pixels into the inside and is 3 wide: x 16 to 18, which leaves the
    // outline untouched.
    RECT busy{3 + 13, 141, 3 + 13 + 3, 149};
    FillRect(dc, &busy, blue);
    SelectObject(dc, entry);
    text(dc, 48, 118, u"09:30-11:00 Planning");
    text(dc, 48, 129, u"M-day Conference in Lyon");
    text(dc, 48, 140, u"17:00-18:00 Gym");
    SelectObject(dc, oldBrush);
    MoveToEx(dc, 2, 152, nullptr);
    LineTo(dc, 238, 152);

    // Three sizes, bold and struck out, in crisp and smooth rendering.
    struct Sample {
        LONG height, weight;
        BYTE quality;
        bool strike;
        const char16_t* words;
    } samples[] = {
        {-9, FW_NORMAL, DEFAULT_QUALITY, false, u"7 pt: The quick brown fox jumps 0123456789"},
        {-11, FW_NORMAL, DEFAULT_QUALITY, false, u"8 pt: The quick brown fox jumps 0123456789"},
        {-12, FW_NORMAL, DEFAULT_QUALITY, false, u"9 pt: The quick brown fox jumps 01234567"},
        {-11, FW_BOLD, DEFAULT_QUALITY, false, u"8 pt bold: Wednesday 30 (W)"},
        {-11, FW_NORMAL, DEFAULT_QUALITY, true, u"8 pt struck out: Buy milk (done)"},
        {-11, FW_NORMAL, CLEARTYPE_QUALITY, false, u"8 pt smooth: The quick brown fox jumps"},
        {-12, FW_BOLD, CLEARTYPE_QUALITY, false, u"9 pt bold smooth: Agenda Week Month"},
    };
    int y = 160;
    SetBkMode(dc, TRANSPARENT);
    for (const Sample& s : samples) {
        HFONT f = font(s.height, s.weight, s.quality, s.strike);
        HGDIOBJ oldFont = SelectObject(dc, f);
        text(dc, 4, y, s.words);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // Each line moves y by its own font's cell height plus 2: the 7-point line with its
        // 11-pixel cell takes y from 160 to 173. The metrics describe the selected font, so they
        // are read before the old one goes back.
        y += tm.tmHeight + 2;
        SelectObject(dc, oldFont);
        DeleteObject(f);
    }

    // Shapes: an ellipse, a rounded rectangle, the colour picker's arrow, a dashed line.
    SelectObject(dc, blue);
    Ellipse(dc, 10, 270, 40, 300);
    RoundRect(dc, 50, 270, 90, 300, 10, 10);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const POINT arrow[] = {{110, 280}, {116, 280}, {113, 283}};
    Polygon(dc, arrow, 3);
    HPEN dash = CreatePen(PS_DASH, 1, RGB(128, 0, 0));
    SelectObject(dc, dash);
    MoveToEx(dc, 130, 285, nullptr);
    LineTo(dc, 236, 285);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));

    RestoreDC(dc, saved);
    EXPECT_FALSE(gdi::dcImbalance(dc).has_value());
    for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{navy, bold8, regular8, grey, label, entry, blue, dash}) {
        // DeleteObject fails for an object that is still selected in a DC, so this also checks
        // that RestoreDC let go of them.
        EXPECT_TRUE(DeleteObject(o));
    }
    DestroyIcon(icon);

    // A copy at three times the size, for looking at single pixels.
    gdi::Surface zoomed(720, 960);
    HDC zoomDc = gdi::createSurfaceDC(zoomed, POINT{0, 0}, gdi::Region(zoomed.bounds()));
    // Reads from the first DC, so it has to run before that DC is deleted. A source pixel becomes
    // a 3 by 3 block.
    EXPECT_TRUE(StretchBlt(zoomDc, 0, 0, 720, 960, dc, 0, 0, 240, 320, SRCCOPY));
    gdi::deleteSurfaceDC(zoomDc);
    gdi::deleteSurfaceDC(dc);

    // Every band drew something.
    auto inkIn = [&](int top, int bottom) {
        int n = 0;
        for (int yy = top; yy < bottom; ++yy) {
            for (int x = 0; x < 240; ++x) {
                n += surface.pixel(x, yy) != 0xFFFFFF;
            }
        }
        return n;
    };
    // Rows 30 to 45 lie between the navy bar, whose last row is 25, and the line at 47, so the
    // count comes from the text alone.
    EXPECT_GT(inkIn(30, 46), 100) << "date bar text";
    EXPECT_GT(inkIn(160, 170), 200) << "7-point text";
    EXPECT_GT(inkIn(270, 300), 500) << "shapes";
    EXPECT_EQ(surface.pixel(113 + 0, 281), 0x000000u) << "the arrow";

    const char* dir = std::getenv("DW_BINARY_DIR");
    const auto file = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                      "gdi_sample_screen.png";
    EXPECT_TRUE(gdi::writePng(surface, file));
    EXPECT_TRUE(gdi::writePng(zoomed, file.parent_path() / "gdi_sample_screen_x3.png"));
}
