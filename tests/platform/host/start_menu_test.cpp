// The navigation bar's start button offers Help, which reaches the active window as WM_HELP.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/automation.h"
#include "shell/feedback.h"
#include "windows.h"

namespace {

std::atomic<int> helps{0};

LRESULT CALLBACK helpProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HELP) {
        ++helps;
        return TRUE;
    }
    // The loop ends with the window: a WM_QUIT posted to the window after WM_CLOSE would find it
    // gone whenever the thread closes it first, and the loop would wait for ever.
    if (m == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(w, m, wp, lp);
}

TEST(StartMenu, HelpIsSentToTheActiveWindow) {
    shell::feedback::install();
    HWND w = nullptr;
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread ui([&] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = helpProc;
        wc.lpszClassName = u"StartMenuTestWnd";
        RegisterClassW(&wc);
        w = CreateWindowExW(0, u"StartMenuTestWnd", u"Helped", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                            nullptr, nullptr);
        SetEvent(created);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    });
    WaitForSingleObject(created, INFINITE);
    CloseHandle(created);
    ASSERT_NE(w, nullptr);

    host::automation::tap(12, 12);
    std::string screen = host::automation::dump();
    EXPECT_NE(screen.find("\"Help\""), std::string::npos) << screen;
    EXPECT_EQ(helps.load(), 0);
    host::automation::tap(20, 36); // the menu's one item, just under the start button
    host::automation::idle();
    EXPECT_EQ(helps.load(), 1);

    // A tap on the title does not open it.
    host::automation::tap(100, 12);
    EXPECT_EQ(host::automation::dump().find("\"Help\""), std::string::npos);

    PostMessageW(w, WM_CLOSE, 0, 0);
    ui.join();
}

} // namespace
