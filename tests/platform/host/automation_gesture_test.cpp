// A scripted tap is a tap and a scripted hold a hold, also for a window that follows the stylus
// with the tap-and-hold gesture after the stylus goes down.
#include <gtest/gtest.h>

#include <thread>

#include "aygshell.h"
#include "host/automation.h"
#include "windows.h"

namespace {

DWORD lastGesture = 12345;

LRESULT CALLBACK gestureProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        SHRGINFO info{sizeof(SHRGINFO), w, POINT{LOWORD(lp), HIWORD(lp)}, SHRG_RETURNCMD};
        lastGesture = SHRecognizeGesture(&info);
        return 0;
    }
    // The loop ends with the window, not on a WM_QUIT posted to a window that may be gone.
    if (m == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
}

TEST(AutomationGesture, TapIsNoGestureAndHoldOpensTheContextMenu) {
    // The window lives on a thread of its own with a message loop, as a program's window does;
    // this thread drives it as the script runner would.
    HWND w = nullptr;
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread ui([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = gestureProc;
        wc.lpszClassName = u"AutomationGestureWnd";
        RegisterClassW(&wc);
        w = CreateWindowExW(0, u"AutomationGestureWnd", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                            nullptr, nullptr);
        SetEvent(created);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    });
    WaitForSingleObject(created, INFINITE);
    CloseHandle(created);
    ASSERT_NE(w, nullptr);

    DWORD start = GetTickCount();
    host::automation::tap(50, 100);
    EXPECT_EQ(lastGesture, 0u);
    // Well before the gesture's half second: the stylus was not held down in between.
    EXPECT_LT(GetTickCount() - start, 400u);

    lastGesture = 12345;
    host::automation::hold(50, 100);
    EXPECT_EQ(lastGesture, static_cast<DWORD>(GN_CONTEXTMENU));

    PostMessageW(w, WM_CLOSE, 0, 0);
    ui.join();
}

} // namespace
