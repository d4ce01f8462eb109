// Automation's idle includes the threads the program starts: a worker at work, and what it then
// sends to a window, are waited for, so a script looks at the state with the worker's result in
// it; a worker blocked in a wait of the device is not at work.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/automation.h"
#include "user/message_queue.h"
#include "window_thread.h"
#include "windows.h"

namespace {

std::atomic<WPARAM> delivered{0};

LRESULT CALLBACK resultProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) {
        delivered = wp;
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

struct Job {
    HWND target = nullptr;
    std::atomic<bool> go{false};
    std::atomic<bool> answered{false};
};

DWORD WINAPI workThenSend(LPVOID parameter) {
    auto* job = static_cast<Job*>(parameter);
    while (!job->go) {
        std::this_thread::yield(); // at work, in none of the device's waits
    }
    SendMessageW(job->target, WM_APP, 42, 0);
    job->answered = true; // what a worker does with the answer belongs to the state too
    return 0;
}

DWORD WINAPI waitForEvent(LPVOID event) {
    return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
}

TEST(AutomationIdle, WaitsForAWorkerAtWorkAndForWhatItSends) {
    host_test::WindowThread ui(u"AutomationIdleWnd", u"", resultProc);
    ASSERT_NE(ui.window(), nullptr);
    ASSERT_TRUE(host::automation::idle());
    delivered = 0;
    Job job;
    job.target = ui.window();
    HANDLE worker = CreateThread(nullptr, 0, workThenSend, &job, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    EXPECT_FALSE(user::allQueuesIdle()) << "a worker that has started is at work";
    job.go = true;
    ASSERT_TRUE(host::automation::idle());
    EXPECT_EQ(delivered.load(), 42u) << "idle came before the worker's result";
    EXPECT_TRUE(job.answered) << "idle came while the worker still sat in its send with the answer";
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
}

TEST(AutomationIdle, AWorkerWaitingForAnObjectIsNotAtWork) {
    host_test::WindowThread ui(u"AutomationIdleWnd2", u"", resultProc);
    ASSERT_NE(ui.window(), nullptr);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = CreateThread(nullptr, 0, waitForEvent, event, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(host::automation::idle()) << "a thread blocked in a wait kept the process busy";
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
    CloseHandle(worker);
    CloseHandle(event);
}

} // namespace
