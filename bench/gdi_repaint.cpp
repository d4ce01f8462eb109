// Repainting the whole 240 x 320 screen the way a list view full of appointment rows does:
// background fill, a highlighted row, per row an icon, two lines of 8-point text and a separator.
#include <benchmark/benchmark.h>

#include <string>

#include "commctrl.h"
#include "gdi/surface_dc.h"
#include "windows.h"

namespace {

// A negative lfHeight gives the character height without internal leading: 8 points at 96 dpi are
// 8 * 96 / 72 = 10.67, so 11 pixels. The caller must delete the font.
HFONT viewFont(BYTE quality) {
    LOGFONTW f{};
    f.lfHeight = -11;
    f.lfWeight = FW_BOLD;
    f.lfQuality = quality;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    return CreateFontIndirectW(&f);
}

// Builds a one-image list by drawing a black disc on white and making white the transparent
// colour. The caller destroys the list.
HIMAGELIST entryImages() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 1, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 2, 2, 14, 14);
    // The bitmap has to leave the DC first, because ImageList_AddMasked cannot work on a bitmap
    // still selected into one.
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, strip, RGB(255, 255, 255));
    DeleteObject(strip);
    return list;
}

// Font, brushes, pen and images are made once before the loop, so an iteration measures drawing
// alone.
void repaint(benchmark::State& state, BYTE quality) {
    gdi::Surface& screen = gdi::screen();
    HDC dc = gdi::createSurfaceDC(screen, POINT{0, 0}, gdi::Region(screen.bounds()));
    HFONT font = viewFont(quality);
    HIMAGELIST images = entryImages();
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 224));
    HBRUSH highlight = CreateSolidBrush(RGB(0, 0, 128));
    HPEN separator = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    const std::u16string times[] = {u"08:00-09:00", u"09:30-10:15", u"12:00-13:00", u"15:45-17:30"};
    const std::u16string subjects[] = {u"Weekly team meeting in room 4", u"Call the garage about the car",
                                       u"Lunch with Ann and Peter", u"Dentist, then pick up the kids"};
    for (auto _ : state) {
        const int saved = SaveDC(dc);
        RECT all{0, 0, 240, 320};
        FillRect(dc, &all, background);
        HGDIOBJ oldFont = SelectObject(dc, font);
        HGDIOBJ oldPen = SelectObject(dc, separator);
        SetBkMode(dc, OPAQUE);
        // Ten rows of 32 pixels fill the 320-pixel height; row 3, the highlighted one, covers y 96
        // to 127.
        for (int row = 0; row < 10; ++row) {
            const int top = row * 32;
            RECT r{0, top, 240, top + 32};
            const bool selected = row == 3;
            FillRect(dc, &r, selected ? highlight : background);
            // In OPAQUE mode DrawTextW fills behind the glyphs with this colour, so it must match
            // the row's fill or boxes would show around the text.
            SetBkColor(dc, selected ? RGB(0, 0, 128) : RGB(255, 255, 224));
            SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
            ImageList_Draw(images, 0, dc, 2, top + 1, ILD_TRANSPARENT);
            RECT line{20, top, 238, top + 16};
            DrawTextW(dc, times[row % 4].c_str(), -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            line.top += 16;
            line.bottom += 16;
            DrawTextW(dc, subjects[row % 4].c_str(), -1, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            MoveToEx(dc, 2, top + 31, nullptr);
            // LineTo leaves out its end point, so the separator covers x 2 to 237 on the row's
            // last pixel line, y 31 for row 0.
            LineTo(dc, 238, top + 31);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldFont);
        RestoreDC(dc, saved);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
    // By now none of these objects is selected into the DC, which GDI requires before they are
    // deleted.
    DeleteObject(separator);
    DeleteObject(highlight);
    DeleteObject(background);
    DeleteObject(font);
    ImageList_Destroy(images);
    gdi::deleteSurfaceDC(dc);
}

void BM_RepaintListScreenCrisp(benchmark::State& state) {
    repaint(state, DEFAULT_QUALITY);
}
void BM_RepaintListScreenSmooth(benchmark::State& state) {
    repaint(state, CLEARTYPE_COMPAT_QUALITY);
}

} // namespace

// Prints only the statistics over the five repetitions, such as mean and median, not each run.
BENCHMARK(BM_RepaintListScreenCrisp)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintListScreenSmooth)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
