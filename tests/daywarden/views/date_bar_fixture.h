// A date bar under test: a parent window that reflects its children's notifications as the frame
// does, a navigator that records what the bar asks of it, and input as a person gives it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <commctrl.h>
#include <windows.h>
#include <winlib/module.h>

#include "app/date_navigator.h"
#include "core/dates.h"
#include "support/temp_device.h"
#include "test_frame.h"
#include "user/input.h"
#include "user/message_queue.h"

namespace date_bar_test {

// Moves as the agenda view does, by days; records every call.
class RecordingNavigator : public DateNavigator {
public:
    SYSTEMTIME date{};
    std::vector<std::string> calls;

    void previous() override { step("previous", -1); }
    void next() override { step("next", 1); }
    void today() override { calls.push_back("today"); }
    void goToDate(const SYSTEMTIME& d) override {
        assignDate(date, d);
        calls.push_back("goToDate " + std::to_string(d.wYear) + "-" + std::to_string(d.wMonth) + "-" +
                        std::to_string(d.wDay));
    }
    std::u16string dateTitle() override { return u"Mar 19, 2003"; }
    int currentDate(SYSTEMTIME* destination) override { return copyDate(date, destination); }
    void moveBy(int days) override {
        addDays(date, days);
        calls.push_back("moveBy " + std::to_string(days));
    }

private:
    void step(const char* name, int days) {
        addDays(date, days);
        calls.push_back(name);
    }
};

class DateBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.isOpen());
        ASSERT_TRUE(winlib::module().init(reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x5100))));
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
        InitCommonControlsEx(&icc);
        navigator.date = support::makeTime(2003, 3, 19, 10, 0); // a Wednesday
        navigator.date.wDayOfWeek = 3;
        ASSERT_NE(parent.create(nullptr, RECT{0, 26, 240, 294}, u"parent", WS_VISIBLE | WS_CLIPCHILDREN),
                  nullptr);
        font = createFrameFont();
    }
    void TearDown() override {
        if (parent.window() != nullptr) {
            parent.destroy();
        }
        pump();
        DeleteObject(font);
        winlib::module().term();
    }
    static void pump() {
        user::waitUntilAllIdle(5000);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // Paints whatever is invalid, so that the bars know where their title went.
    void paint() {
        UpdateWindow(parent.window());
        pump();
    }
    // A tap at a point in `window`'s client coordinates.
    static void tap(HWND window, POINT p) {
        ClientToScreen(window, &p);
        user::input::stylusDown(p);
        pump();
        user::input::stylusUp(p);
        pump();
    }
    static void key(UINT vk) {
        user::input::keyDown(vk);
        user::input::keyUp(vk);
        pump();
    }
    // Runs `person` on a second thread once a pop-up menu is open, while this thread taps at `p`
    // (which opens the menu and waits in it).
    static void tapIntoMenu(HWND window, POINT p, const std::function<void()>& person) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            for (int i = 0; i < 500 && !menuOpen(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            user::waitUntilAllIdle(5000);
            person();
            done = true;
        });
        tap(window, p);
        other.join();
    }
    static bool menuOpen() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            WCHAR name[16] = {};
            GetClassNameW(w, name, 16);
            if (std::u16string(name) == u"#32768" && IsWindowVisible(w)) {
                return true;
            }
        }
        return false;
    }
    static void press(UINT vk) {
        user::waitUntilAllIdle(5000);
        user::input::keyDown(vk);
        user::input::keyUp(vk);
    }
    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    support::TempDevice device;
    RecordingNavigator navigator;
    TestFrame parent;
    HFONT font = nullptr;
};

// A bar of the type `Bar` across the top of the parent, with the navigator and the frame's font.
template <class Bar> class BarTest : public DateBarTest {
protected:
    void SetUp() override {
        DateBarTest::SetUp();
        bar.setNavigator(&navigator);
        ASSERT_NE(bar.create(parent.window(), RECT{0, 0, 240, Bar::Height}, nullptr, WS_CHILD | WS_VISIBLE),
                  nullptr);
        SendMessageW(bar.window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        paint();
    }
    void TearDown() override {
        if (bar.window() != nullptr) {
            bar.destroy();
        }
        DateBarTest::TearDown();
    }

    Bar bar;
};

} // namespace date_bar_test
