// Repainting a full screen of windows with text and fills, composing the frame and taking it as
// the headless backend does. The median must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "user/screen_frame.h"
#include "windows.h"

namespace {

HFONT font() {
    static HFONT f = [] {
        LOGFONTW lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        std::copy_n(u"Tahoma", 7, lf.lfFaceName);
        return CreateFontIndirectW(&lf);
    }();
    return f;
}

// A row: a coloured band with its text, as a day list's row is drawn.
LRESULT CALLBACK rowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) {
        return DefWindowProcW(w, m, wp, lp);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    const int id = GetDlgCtrlID(w);
    HBRUSH band = CreateSolidBrush(id % 2 ? RGB(255, 255, 224) : RGB(224, 240, 255));
    FillRect(dc, &r, band);
    DeleteObject(band);
    HGDIOBJ old = SelectObject(dc, font());
    SetBkMode(dc, TRANSPARENT);
    WCHAR text[64];
    GetWindowTextW(w, text, 64);
    RECT t = r;
    t.left += 4;
    DrawTextW(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SelectObject(dc, old);
    EndPaint(w, &ps);
    return 0;
}

HWND screenOfRows() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"BenchFrame";
    RegisterClassW(&wc);
    wc.lpfnWndProc = rowProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = u"BenchRow";
    RegisterClassW(&wc);
    HWND frame = CreateWindowExW(0, u"BenchFrame", u"Bench", WS_VISIBLE | WS_CLIPCHILDREN, 0, 26, 240, 294,
                                 nullptr, nullptr, nullptr, nullptr);
    constexpr int kRowHeight = 16;
    for (int i = 0; i * kRowHeight < 294; ++i) {
        WCHAR text[64];
        wsprintfW(text, u"%02d:00 Meeting about item number %d", 8 + i % 12, i);
        CreateWindowExW(0, u"BenchRow", text, WS_CHILD | WS_VISIBLE, 0, i * kRowHeight, 240, kRowHeight,
                        frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), nullptr, nullptr);
    }
    return frame;
}

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

void BM_RepaintComposeAndPresent(benchmark::State& state) {
    static HWND frame = screenOfRows();
    pump();
    for (auto _ : state) {
        InvalidateRect(frame, nullptr, TRUE);
        pump();
        user::screen::compose();
        gdi::Surface shown = user::screen::lastFrame();
        benchmark::DoNotOptimize(shown.pixels().data());
    }
    // A measurement of nothing is worth nothing: the rows' bands and text must be on the frame.
    gdi::Surface shown = user::screen::lastFrame();
    int text = 0;
    for (int x = 0; x < 240; ++x) {
        text += shown.pixel(x, 26 + 8) != 0xE0F0FF && shown.pixel(x, 26 + 8) != 0xFFFFE0;
    }
    if (shown.pixel(1, 27) != 0xFFFFE0 || text < 20) {
        state.SkipWithError("the rows were not painted");
    }
}
BENCHMARK(BM_RepaintComposeAndPresent)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
