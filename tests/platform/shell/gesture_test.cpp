// Tap versus tap-and-hold as SHRecognizeGesture tells them apart.
#include <gtest/gtest.h>

#include <thread>

#include "aygshell.h"
#include "user/input.h"
#include "windows.h"

namespace {

// Feeds stylus input to a window whose button-down handler asks SHRecognizeGesture for a verdict,
// and stores the answer here for the tests to read. The starting value 12345 is neither of the
// expected answers, so a handler that did not run cannot pass for "no gesture". The recognizer
// holds up the test's thread while it decides, so later stylus events come from a second thread.
DWORD lastGesture = 12345;

LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        SHRGINFO info{sizeof(SHRGINFO), w, POINT{LOWORD(lp), HIWORD(lp)}, SHRG_RETURNCMD};
        lastGesture = SHRecognizeGesture(&info);
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

HWND window() {
    static HWND w = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = u"GestureWnd";
        RegisterClassW(&wc);
        return CreateWindowExW(0, u"GestureWnd", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                               nullptr);
    }();
    return w;
}

void pumpFor(int ms) {
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    MSG msg;
    // The signed difference stays right when the tick count wraps: with end at 5 and the clock at
    // 0xFFFFFFFB it gives 10, so the loop goes on.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

TEST(Gesture, QuickTapIsNoGesture) {
    window();
    lastGesture = 12345;
    user::input::stylusDown(POINT{50, 100});
    // The lift must come from another thread, because this one is inside the recognizer by the
    // time 100 ms have passed.
    std::thread lift([] {
        Sleep(100);
        user::input::stylusUp(POINT{50, 100});
    });
    pumpFor(300);
    lift.join();
    EXPECT_EQ(lastGesture, 0u);
}

TEST(Gesture, StylusHeldStillOpensTheContextMenu) {
    window();
    lastGesture = 12345;
    DWORD start = GetTickCount();
    user::input::stylusDown(POINT{50, 100});
    // Asks for just 50 ms, yet at least 450 must have gone by afterwards: the dispatch of the
    // button-down does not return until the hold is recognized.
    pumpFor(50);
    EXPECT_EQ(lastGesture, static_cast<DWORD>(GN_CONTEXTMENU));
    EXPECT_GE(GetTickCount() - start, 450u);
    user::input::stylusUp(POINT{50, 100});
    pumpFor(20);
}

TEST(Gesture, MovingAwayIsNoGestureAndAnImmediateHoldAnswersAtOnce) {
    window();
    lastGesture = 12345;
    user::input::stylusDown(POINT{50, 100});
    std::thread move([] {
        Sleep(100);
        // Moves 30 pixels sideways with the stylus still down, so it is the movement and not the
        // lift that rules out a hold.
        user::input::stylusMove(POINT{80, 100});
        Sleep(50);
        user::input::stylusUp(POINT{80, 100});
    });
    pumpFor(300);
    move.join();
    EXPECT_EQ(lastGesture, 0u);

    lastGesture = 12345;
    DWORD start = GetTickCount();
    // With true as the second argument the hold is reported without the usual wait, hence the
    // upper limit of 400 ms here against the lower limit of 450 in the test above.
    user::input::stylusDown(POINT{50, 100}, true);
    pumpFor(20);
    EXPECT_EQ(lastGesture, static_cast<DWORD>(GN_CONTEXTMENU));
    EXPECT_LT(GetTickCount() - start, 400u);
    user::input::stylusUp(POINT{50, 100});
    pumpFor(20);
}

} // namespace
