// The navigation bar's start button offers Help, which reaches the active window as WM_HELP.
#include <gtest/gtest.h>

#include <atomic>

#include "host/automation.h"
#include "shell/feedback.h"
#include "window_thread.h"
#include "windows.h"

namespace {

std::atomic<int> helps{0};

LRESULT CALLBACK helpProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_HELP) {
        ++helps;
        return TRUE;
    }
    return DefWindowProcW(w, m, wp, lp);
}

TEST(StartMenu, HelpIsSentToTheActiveWindow) {
    shell::feedback::install();
    host_test::WindowThread ui(u"StartMenuTestWnd", u"Helped", helpProc);
    ASSERT_NE(ui.window(), nullptr);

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
}

} // namespace
