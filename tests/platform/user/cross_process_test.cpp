// Two processes of one device: the second finds the first's window by class and title, sends it
// WM_COPYDATA and brings it to the front, as a second start of the program does; a registered
// message has the same number in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "device/device.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "user/remote_windows.h"
#include "windows.h"

namespace {

// A child process runs two windows under the role window-peer and prints what they hear, one line
// per event, while the test in the parent finds a window, messages it and compares the lines. Both
// sides meet on one device, which the child opens from the environment it is given. The ready line
// sets the order: the parent must not search before it has read it.
HWND first = nullptr;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed after each line, since stdout is normally block-buffered when it is not a terminal
    // and the parent's readLine would wait for text still held here.
    std::fflush(stdout);
}

LRESULT CALLBACK peerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        // cbData counts bytes and the payload carries no terminator, so the length is passed
        // explicitly.
        std::string text(static_cast<const char*>(data->lpData), data->cbData);
        say("copydata " + std::to_string(data->dwData) + " " + text);
        return 42;
    }
    case WM_ACTIVATE:
        // While Peer one is being created `first` is still null, so that activation goes
        // unreported and "ready" stays the first line.
        if (w == first && LOWORD(wp) != WA_INACTIVE) {
            say("activated");
        }
        return 0;
    case WM_DESTROY:
        if (w == first) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcW(w, m, wp, lp);
    }
}

// The running instance: two top-level windows, the second active, on the device of DAYWARDEN_DEVICE.
const support::ChildRole peer("window-peer", [] {
    if (device::open(device::locate(std::nullopt))) {
        return 3;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = peerProc;
    wc.lpszClassName = u"PeerWnd";
    RegisterClassW(&wc);
    first = CreateWindowExW(0, u"PeerWnd", u"Peer one", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                            nullptr, nullptr);
    CreateWindowExW(0, u"PeerWnd", u"Peer two", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                    nullptr);
    // The host raises its desktop window when another process brings one of its windows up.
    user::remote::setForegroundListener([] { say("raised"); });
    // Registered in another order than the test registers them, and in other letter case.
    UINT two = RegisterWindowMessageW(u"PeerTwo");
    UINT one = RegisterWindowMessageW(u"peerone");
    say("registered " + std::to_string(one) + " " + std::to_string(two));
    say("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
    }
    device::close();
    return 0;
});

TEST(CrossProcess, FindWindowCopyDataAndForegroundReachTheOtherProcess) {
    support::TempDevice device;
    ASSERT_TRUE(device.isOpen());
    auto child = support::ChildProcess::role("window-peer", device.environment());
    UINT one = RegisterWindowMessageW(u"PeerOne");
    UINT two = RegisterWindowMessageW(u"PeerTwo");
    EXPECT_NE(one, two);
    EXPECT_GE(one, 0xC000u);
    EXPECT_EQ(child.readLine(), "registered " + std::to_string(one) + " " + std::to_string(two));
    ASSERT_EQ(child.readLine(), "ready");

    HWND found = FindWindowW(u"PeerWnd", u"Peer one");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<pid_t>(reinterpret_cast<ULONG_PTR>(found) >> 32), child.pid())
        << "the handle names the other process";
    EXPECT_EQ(FindWindowW(u"PeerWnd", u"Peer three"), nullptr);

    char text[] = "hello";
    COPYDATASTRUCT data{7, 5, text};
    EXPECT_EQ(SendMessageW(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 42)
        << "the other process's answer comes back";
    EXPECT_EQ(child.readLine(), "copydata 7 hello");

    EXPECT_TRUE(SetForegroundWindow(found));
    EXPECT_EQ(child.readLine(), "activated");
    EXPECT_EQ(child.readLine(), "raised");

    EXPECT_TRUE(PostMessageW(found, WM_CLOSE, 0, 0));
    auto result = child.wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

} // namespace
