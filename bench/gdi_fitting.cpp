// Fitting very long texts into a list's column: DrawTextW with the end ellipsis, with word
// breaks, and GetTextExtentExPointW, on subjects of 100 KB and 200 KB (a pasted document). The
// cost must grow with the text's length, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/surface_dc.h"
#include "windows.h"

namespace {

HFONT viewFont() {
    LOGFONTW f{};
    f.lfHeight = -11;
    std::copy_n(u"Tahoma", 7, f.lfFaceName);
    return CreateFontIndirectW(&f);
}

std::u16string longText(std::size_t units, bool mixed) {
    const std::u16string word = mixed ? u"Treffen 東京 اجتماع " : u"Meeting with the team ";
    std::u16string text;
    while (text.size() < units) {
        text += word;
    }
    text.resize(units);
    return text;
}

template <class Draw> void withScreen(benchmark::State& state, Draw draw) {
    gdi::Surface& screen = gdi::screen();
    HDC dc = gdi::createSurfaceDC(screen, POINT{0, 0}, gdi::Region(screen.bounds()));
    HFONT font = viewFont();
    HGDIOBJ old = SelectObject(dc, font);
    for (auto _ : state) {
        draw(dc);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
    state.SetComplexityN(state.range(0));
    SelectObject(dc, old);
    DeleteObject(font);
    gdi::deleteSurfaceDC(dc);
}

void BM_EndEllipsis(benchmark::State& state) {
    const std::u16string text = longText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    withScreen(state, [&](HDC dc) {
        RECT row{0, 0, 200, 16};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &row,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    });
}

void BM_WordBreakInABox(benchmark::State& state) {
    const std::u16string text = longText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    withScreen(state, [&](HDC dc) {
        RECT box{0, 0, 200, 60};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    });
}

void BM_ExtentFit(benchmark::State& state) {
    const std::u16string text = longText(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    withScreen(state, [&](HDC dc) {
        int fit = 0;
        SIZE size{};
        GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 200, &fit, nullptr, &size);
        benchmark::DoNotOptimize(fit);
    });
}

} // namespace

// Lengths in UTF-16 code units; the second argument 1 mixes Latin, CJK and Arabic.
BENCHMARK(BM_EndEllipsis)->ArgsProduct({{25'000, 100'000, 200'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordBreakInABox)
    ->ArgsProduct({{25'000, 100'000, 200'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtentFit)->ArgsProduct({{25'000, 100'000, 200'000}, {0, 1}})->Unit(benchmark::kMillisecond);
