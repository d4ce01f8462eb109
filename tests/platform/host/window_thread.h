// A top-level window on a thread of its own with a message loop, as a program's window is, so that
// the test's thread can drive it as the script runner would. The loop ends when the window is
// destroyed (a WM_QUIT posted to the window after WM_CLOSE could find it gone and the loop would
// wait for ever); the window is closed and its thread joined when the object goes.
#pragma once

#include <thread>

#include "windows.h"

namespace host_test {

class WindowThread {
public:
    // A window of the class `className` (registered here) with `proc`, over the work area.
    WindowThread(const char16_t* className, const char16_t* title, WNDPROC proc);
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // Null when the window could not be created.
    HWND window() const { return window_; }

private:
    HWND window_ = nullptr;
    std::thread thread_;
};

} // namespace host_test
