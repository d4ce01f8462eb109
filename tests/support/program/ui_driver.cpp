/*
 * Runs the action on a second thread while the caller pumps messages until it has finished, then
 * joins that thread and empties the queue.
 */
#include "support/program/ui_driver.h"

#include <atomic>
#include <thread>

namespace support {

void driveWhilePumping(const std::function<void()>& action, HWND dialog) {
    std::atomic<bool> done = false;
    const DWORD ui = GetCurrentThreadId();
    std::thread driver([&] {
        action();
        done = true;
        // GetMessageW blocks on an empty queue, so this message wakes the loop; the flag is set
        // first so that the woken loop sees it.
        PostThreadMessageW(ui, WM_NULL, 0, 0);
    });
    MSG message;
    while (!done.load()) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        if (dialog != nullptr && IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    driver.join();
    // What the last message left behind (the wake-up itself, a posted command).
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace support
