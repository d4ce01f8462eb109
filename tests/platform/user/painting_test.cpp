// Update regions, WM_PAINT and WM_ERASEBKGND, and what of a window shows on the screen.
#include <gtest/gtest.h>

#include "gdi/surface.h"
#include "message_log.h"
#include "windows.h"

using namespace testing_user;

namespace {

// Takes screen coordinates and gives 0xRRGGBB, whereas a COLORREF holds red in its lowest byte:
// RGB(1, 2, 3) is read back as 0x010203. For a window created at 0,26, the client point 5,5 is the
// screen point 5,31.
std::uint32_t pixel(int x, int y) {
    return gdi::screen().pixel(x, y);
}

TEST(Painting, InvalidationPaintsOnceWithEraseOnlyWhenAsked) {
    messageLog().clear();
    HWND w =
        CreateWindowExW(0, logClass(), u"p", WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // Set before the queue runs, so the first paint already uses this colour.
    SetWindowLongW(w, GWL_USERDATA, RGB(255, 0, 0));
    pump();
    EXPECT_EQ(messagesOf(w, {WM_PAINT}).size(), 1u);
    EXPECT_EQ(messagesOf(w, {WM_ERASEBKGND}).size(), 1u);
    EXPECT_EQ(pixel(10, 40), 0xFF0000u);
    // The last pixel inside: the window covers x 0 to 99 and y 26 to 125.
    EXPECT_EQ(pixel(99, 125), 0xFF0000u);
    EXPECT_NE(pixel(100, 40), 0xFF0000u); // right edge excluded

    messageLog().clear();
    RECT part{0, 0, 10, 10};
    // FALSE asks for no erase, so the log below must hold WM_PAINT alone.
    InvalidateRect(w, &part, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.right, 10);
    pump();
    EXPECT_EQ(messagesOf(w, {WM_PAINT, WM_ERASEBKGND}), std::vector<UINT>{WM_PAINT});
    // The paint has emptied the update region, so there is nothing left to report.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));

    messageLog().clear();
    InvalidateRect(w, nullptr, TRUE);
    // WM_PAINT is made from the update region when the queue is read and is not stored in it, so
    // validating the whole window first means none arrives.
    ValidateRect(w, nullptr);
    pump();
    EXPECT_TRUE(messagesOf(w, {WM_PAINT}).empty());

    messageLog().clear();
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    // UpdateWindow paints at once, without pump(). The erase is logged second because BeginPaint
    // sends it from inside the WM_PAINT handler; the result follows the order of arrival, not that
    // of the list passed in.
    EXPECT_EQ(messagesOf(w, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    DestroyWindow(w);
    pump();
}

TEST(Painting, ClipChildrenAndSiblingsKeepEachWindowToItsOwnPixels) {
    HWND parent = CreateWindowExW(0, logClass(), u"", WS_VISIBLE | WS_CLIPCHILDREN, 0, 26, 200, 200, nullptr,
                                  nullptr, nullptr, nullptr);
    SetWindowLongW(parent, GWL_USERDATA, RGB(0, 0, 255));
    HWND below = CreateWindowExW(0, logClass(), u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, nullptr,
                                 nullptr, nullptr);
    SetWindowLongW(below, GWL_USERDATA, RGB(0, 255, 0));
    // In the parent's client area the first child covers 10 to 59 and this one 40 to 89, both
    // ways, so they overlap from 40 to 59. Neither has WS_CLIPSIBLINGS, and the lower one must
    // still keep out of the overlap.
    HWND above = CreateWindowExW(0, logClass(), u"", WS_CHILD | WS_VISIBLE, 40, 40, 50, 50, parent, nullptr,
                                 nullptr, nullptr);
    SetWindowLongW(above, GWL_USERDATA, RGB(255, 0, 0));
    pump();
    // Repaint the parent and the lower child alone: neither may draw over the window above.
    InvalidateRect(parent, nullptr, TRUE);
    InvalidateRect(below, nullptr, TRUE);
    // Keeps the upper child from repainting itself; its own paint would cover up any stray drawing
    // and the checks below would prove nothing.
    ValidateRect(above, nullptr);
    pump();
    EXPECT_EQ(pixel(5, 31), 0x0000FFu);  // parent
    EXPECT_EQ(pixel(15, 41), 0x00FF00u); // lower child
    EXPECT_EQ(pixel(45, 71), 0xFF0000u); // upper child, overlapping the lower
    EXPECT_EQ(pixel(85, 111), 0xFF0000u);

    // Hiding the upper child exposes what was under it, which is repainted.
    ShowWindow(above, SW_HIDE);
    pump();
    // Client point 45,45 lies in the overlap, so the lower child shows there now; 85,85 lay over
    // the parent alone and turns blue.
    EXPECT_EQ(pixel(45, 71), 0x00FF00u);
    EXPECT_EQ(pixel(85, 111), 0x0000FFu);

    // WM_SETREDRAW FALSE: invalidations wait until redraw is on again.
    SendMessageW(below, WM_SETREDRAW, FALSE, 0);
    // A new colour makes a paint visible: while redraw is off the pixel has to stay green.
    SetWindowLongW(below, GWL_USERDATA, RGB(1, 2, 3));
    InvalidateRect(below, nullptr, TRUE);
    pump();
    EXPECT_EQ(pixel(15, 41), 0x00FF00u);
    SendMessageW(below, WM_SETREDRAW, TRUE, 0);
    // Invalidated again, so the check does not depend on the earlier request having been kept.
    InvalidateRect(below, nullptr, TRUE);
    pump();
    EXPECT_EQ(pixel(15, 41), 0x010203u);
    DestroyWindow(parent);
    pump();
}

TEST(Painting, NothingDrawsOverTheNavigationBar) {
    HWND w =
        CreateWindowExW(0, logClass(), u"", WS_VISIBLE, 0, 0, 240, 100, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongW(w, GWL_USERDATA, RGB(9, 9, 9));
    // The window reaches up to y 0, under the bar. The bar's 26 rows get a marker colour before
    // the window paints, so that a single pixel drawn there would show.
    gdi::screen().fillRect(RECT{0, 0, 240, 26}, 0x123456);
    pump();
    EXPECT_EQ(pixel(5, 5), 0x123456u);
    EXPECT_EQ(pixel(5, 30), 0x090909u);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.top, 26);
    EXPECT_EQ(work.bottom, 320);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    DestroyWindow(w);
    pump();
}

// A context stays clipped to what its window shows while it is open: a window that comes in front
// meanwhile (another thread's, in the program) keeps its pixels when the one behind draws on.
TEST(Painting, AContextOpenWhileAWindowComesInFrontDrawsOnlyAroundIt) {
    enum class Comes { Shown, MovedOver, Raised };
    // The three ways differ in where the front window starts: hidden, off to the side at x 120, or
    // in place but underneath.
    for (Comes how : {Comes::Shown, Comes::MovedOver, Comes::Raised}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto make = [](int x, int y, COLORREF colour, DWORD visible) {
            HWND w = CreateWindowExW(0, logClass(), u"", WS_POPUP | visible, x, y, 100, 100, nullptr, nullptr,
                                     nullptr, nullptr);
            SetWindowLongW(w, GWL_USERDATA, colour);
            return w;
        };
        // Created before `behind`, so that one starts on top of it; the Raised case needs this
        // order to have something to raise.
        HWND front = make(how == Comes::MovedOver ? 120 : 50, 76, RGB(255, 0, 0),
                          how == Comes::Shown ? 0 : WS_VISIBLE);
        HWND behind = make(0, 26, RGB(0, 0, 255), WS_VISIBLE);
        pump();
        // Taken before the front window arrives, so the clip of that moment would still include
        // the area about to be covered.
        HDC dc = GetDC(behind);
        ASSERT_NE(dc, nullptr);
        switch (how) {
        case Comes::Shown:
            ShowWindow(front, SW_SHOWNOACTIVATE);
            break;
        case Comes::MovedOver:
            SetWindowPos(front, HWND_TOP, 50, 76, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        case Comes::Raised:
            SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            break;
        }
        // Lets the front window paint its red now; later nothing repaints it, so lost pixels would
        // stay lost.
        pump();
        ASSERT_EQ(pixel(60, 86), 0xFF0000u) << "the window in front painted itself";
        RECT all{0, 0, 100, 100};
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        // Fills the whole client area on purpose: only the context's clip can keep the green out
        // of the covered part.
        FillRect(dc, &all, green);
        DeleteObject(green);
        ReleaseDC(behind, dc);
        EXPECT_EQ(pixel(60, 86), 0xFF0000u) << "covered: the drawing behind stays behind";
        // The windows share x 50 to 99 and y 76 to 125. This is the last shared pixel, and 99,75
        // below is just above the shared area, so both sides of the edge are checked.
        EXPECT_EQ(pixel(99, 125), 0xFF0000u);
        EXPECT_EQ(pixel(10, 36), 0x00FF00u) << "what still shows is drawn";
        EXPECT_EQ(pixel(99, 75), 0x00FF00u);
        DestroyWindow(front);
        DestroyWindow(behind);
        pump();
    }
}

TEST(PaintingDeathTest, EndPaintStopsAPaintThatLeavesAPenSelected) {
#ifdef DW_CHECK_DC_BALANCE
    // In this style gtest starts the test program anew for the dying child instead of only
    // forking, which matters once other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WNDCLASSW wc{};
            // A paint whose pen is still selected at EndPaint: a path out that skipped its restore.
            wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (message != WM_PAINT)
                    return DefWindowProcW(window, message, wParam, lParam);
                PAINTSTRUCT paint{};
                HDC dc = BeginPaint(window, &paint);
                // The previous pen is not kept, so nothing can put it back before EndPaint.
                SelectObject(dc, GetStockObject(WHITE_PEN));
                LineTo(dc, 10, 10);
                // The process should end here with the message below; if EndPaint returns, the
                // statement runs to its end and EXPECT_DEATH fails.
                EndPaint(window, &paint);
                return 0;
            };
            wc.lpszClassName = u"PenLeftSelected";
            RegisterClassW(&wc);
            HWND w = CreateWindowExW(0, u"PenLeftSelected", u"", WS_VISIBLE, 0, 26, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr);
            UpdateWindow(w);
        },
        "EndPaint of a \"PenLeftSelected\" window: device context left unbalanced: a pen still selected");
#else
    // Shows as skipped, so a build without the check is not mistaken for one that passed it.
    GTEST_SKIP() << "EndPaint checks the balance in debug and sanitizer builds only";
#endif
}

} // namespace
