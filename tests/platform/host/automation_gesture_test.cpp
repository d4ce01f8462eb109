// A scripted tap is a tap and a scripted hold a hold, also for a window that follows the stylus
// with the tap-and-hold gesture after the stylus goes down.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "host/automation.h"
#include "window_thread.h"
#include "windows.h"

namespace {

DWORD lastGesture = 12345;

LRESULT CALLBACK gestureProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        SHRGINFO info{sizeof(SHRGINFO), w, POINT{LOWORD(lp), HIWORD(lp)}, SHRG_RETURNCMD};
        lastGesture = SHRecognizeGesture(&info);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

TEST(AutomationGesture, TapIsNoGestureAndHoldOpensTheContextMenu) {
    host_test::WindowThread ui(u"AutomationGestureWnd", u"", gestureProc);
    ASSERT_NE(ui.window(), nullptr);

    DWORD start = GetTickCount();
    host::automation::tap(50, 100);
    EXPECT_EQ(lastGesture, 0u);
    // Well before the gesture's half second: the stylus was not held down in between.
    EXPECT_LT(GetTickCount() - start, 400u);

    lastGesture = 12345;
    host::automation::hold(50, 100);
    EXPECT_EQ(lastGesture, static_cast<DWORD>(GN_CONTEXTMENU));
}

} // namespace
