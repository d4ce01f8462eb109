// Drives a modal loop (a tracked menu, a dialog, a message box) as a person would: the loop runs
// on the test's thread while a second thread waits until the program is idle and then taps and
// presses keys through the window manager's input. A watchdog presses Escape if the loop is still
// running when the person is done, so that a failing test ends instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "crt/utf.h"
#include "user/automation_dump.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "windows.h"

namespace dialog_driver {

// Whether the modal loop under test still runs; once it has ended the program is not expected to
// go idle again (the test's own thread goes on with the test).
inline std::atomic<bool> modalRunning{false};

inline void idle() {
    for (int waited = 0; modalRunning && waited < 5000; waited += 20) {
        if (user::waitUntilAllIdle(20)) {
            return;
        }
    }
    if (modalRunning) {
        ADD_FAILURE() << "the program did not go idle";
    }
}

// Down and up together, as a quick tap: a window that watches for a hold sees the lift at once.
inline void tap(POINT p) {
    idle();
    user::input::stylusDown(p);
    user::input::stylusUp(p);
    idle();
}

inline void press(UINT vk) {
    idle();
    user::input::keyDown(vk);
    user::input::keyUp(vk);
    idle();
}

// The keyboard focus of the thread that owns `window` (GetFocus answers for the caller's thread).
inline HWND focusOf(HWND window) {
    auto queue = user::queueOfThread(GetWindowThreadProcessId(window, nullptr));
    if (!queue) {
        return nullptr;
    }
    std::lock_guard lock(queue->mutex);
    return queue->focus;
}

// SendMessageW from the person's side. A thread that sends gets a message queue, which would never
// count as idle, so the message goes from a short-lived thread of its own.
inline LRESULT sendAcross(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        return SendMessageW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    std::thread([&] { result = SendMessageW(window, message, wParam, lParam); }).join();
    return result;
}

// The automation dump of one window (its own lines only), as UTF-8.
inline std::string dumpOf(HWND window) {
    std::u16string out;
    sendAcross(window, user::automationDumpMessage(), 0, reinterpret_cast<LPARAM>(&out));
    return crt::toUtf8(out);
}

// The centre of the rectangle written "at l,t,r,b" after `label` in a dump.
inline POINT centreOf(const std::string& dump, const std::string& label) {
    auto at = dump.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << label << " in\n" << dump;
        return POINT{-1, -1};
    }
    at = dump.find(" at ", at);
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(dump.c_str() + at, " at %d,%d,%d,%d", &l, &t, &r, &b) != 4) {
        ADD_FAILURE() << "no rectangle for " << label;
    }
    return POINT{(l + r) / 2, (t + b) / 2};
}

inline void whileModal(const std::function<void()>& modal, const std::function<void()>& person) {
    // The modal side needs its queue before the person looks: with no queue at all, the program
    // would count as idle before the loop has even started.
    user::currentQueue();
    modalRunning = true;
    std::thread other([&] {
        person();
        for (int i = 0; i < 3 && modalRunning; ++i) {
            idle();
            if (modalRunning) {
                ADD_FAILURE() << "the modal loop was still running; pressing Escape";
                user::input::keyDown(VK_ESCAPE);
                user::input::keyUp(VK_ESCAPE);
            }
        }
    });
    modal();
    modalRunning = false;
    other.join();
}

} // namespace dialog_driver
