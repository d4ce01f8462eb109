// The module initialised for each test, and windows cleaned up after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"
#include "winlib/module.h"

namespace winlib_test {

inline HINSTANCE testInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(0x5000));
}

class WinlibTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(winlib::module().init(testInstance())); }
    void TearDown() override {
        for (HWND w : windows) {
            if (IsWindow(w)) {
                DestroyWindow(w);
            }
        }
        pump();
        winlib::module().term();
    }
    // Destroyed after the test if it still exists.
    HWND keep(HWND w) {
        windows.push_back(w);
        return w;
    }
    static void pump() {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&m);
        }
    }

    std::vector<HWND> windows;
};

inline RECT rect(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

} // namespace winlib_test
