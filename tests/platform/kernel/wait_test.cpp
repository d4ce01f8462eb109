/*
 * Checks waiting on events and threads: timeouts, manual-reset and auto-reset release, waiting for
 * any or all of several handles, refused arguments, and a hook that runs around blocking. Helper
 * threads take one side of a wait while the test takes the other. Short sleeps give the other side
 * time to block, while limits such as 5000 ms merely keep a failure from hanging. The hook is
 * global, so the test that installs it also removes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "kernel/handle_table.h"
#include "kernel/wait_hook.h"
#include "winbase.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock cannot be set back, so a measured time never comes out negative or short.
long long msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(Wait, TimeoutsAreKept) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(event, 60), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_GE(msSince(start), 60);
    HANDLE two[] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, two, FALSE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
}

TEST(Wait, ManualResetReleasesEveryWaiterUntilReset) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> released{0};
    std::thread waiters[3];
    for (auto& w : waiters)
        w = std::thread([&] {
            if (WaitForSingleObject(event, 5000) == WAIT_OBJECT_0)
                ++released;
        });
    // Gives the waiters time to block, so that the zero below means they are held. One that
    // arrives after the set still passes, since the event stays signalled.
    Sleep(20);
    EXPECT_EQ(released, 0);
    ASSERT_TRUE(SetEvent(event));
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ(released, 3);
    // Three released waiters have not used up the signal; it lasts until the reset.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
}

TEST(Wait, AutoResetReleasesOneWaiterPerSet) {
    // Starts signalled: the first wait succeeds and clears the event, so the second one times out.
    HANDLE event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    std::atomic<int> released{0};
    std::thread waiters[2];
    for (auto& w : waiters)
        w = std::thread([&] {
            if (WaitForSingleObject(event, 300) == WAIT_OBJECT_0)
                ++released;
        });
    // One set serves one waiter; the other has to run out its 300 ms, and the count is read after
    // both have ended.
    Sleep(20);
    SetEvent(event);
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ(released, 1);
    CloseHandle(event);
}

TEST(Wait, AnyReportsTheFirstSignalledAndAllTakesThemTogether) {
    HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE b = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    HANDLE c = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    HANDLE handles[] = {a, b, c};
    // The result adds the index of the first signalled handle to WAIT_OBJECT_0. With a unset, b is
    // reported at 1 and reset; c was left untouched, so the second call reports it at 2.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 2));

    SetEvent(b);
    SetEvent(c);
    // Not all are signalled: the wait for all takes none of them.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    // Finding b still signalled shows that the failed wait took nothing. This check itself resets
    // b, so b is set again for the next step.
    EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    SetEvent(b);

    // Signals the last missing event while the wait for all is blocked. That wait then resets all
    // three, as the loop below confirms.
    std::thread setter([&] {
        Sleep(20);
        SetEvent(a);
    });
    EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    setter.join();
    for (HANDLE h : handles)
        EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE h : handles)
        CloseHandle(h);
}

DWORD sleepBriefly(LPVOID) {
    Sleep(30);
    return 0;
}

TEST(Wait, ThreadAndEventTogether) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, sleepBriefly, nullptr, 0, nullptr);
    HANDLE handles[] = {event, thread};
    // The event is never set, so the end of the thread, at index 1, is what completes the wait.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 5000), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(Wait, BadHandlesAndArgumentsFail) {
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // The first handle is signalled, so a wait that stopped at it would succeed; the bad second
    // handle must still make the call fail.
    HANDLE withClosed[] = {event, closed};
    HANDLE withNull[] = {event, nullptr};
    // One handle over the limit, each of them valid and signalled, so the count is the sole reason
    // to refuse.
    HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
    std::fill(std::begin(many), std::end(many), event);
    struct Case {
        const char* what;
        // Stored as a function so that the call happens inside the loop, after the last error has
        // been cleared.
        std::function<DWORD()> wait;
        DWORD error;
    };
    const Case cases[] = {
        {"closed", [&] { return WaitForSingleObject(closed, 0); }, ERROR_INVALID_HANDLE},
        {"closed among others", [&] { return WaitForMultipleObjects(2, withClosed, FALSE, 0); },
         ERROR_INVALID_HANDLE},
        {"null", [&] { return WaitForMultipleObjects(2, withNull, TRUE, 0); }, ERROR_INVALID_HANDLE},
        {"none", [&] { return WaitForMultipleObjects(0, withNull, FALSE, 0); }, ERROR_INVALID_PARAMETER},
        {"too many", [&] { return WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0); },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(c.wait(), static_cast<DWORD>(WAIT_FAILED)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_FALSE(SetEvent(closed));
    EXPECT_FALSE(CloseHandle(closed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

// Atomic because the helper thread reads it while the waiting thread's hook raises it.
std::atomic<int> hookRuns{0};

TEST(Wait, HookRunsBeforeBlockingAndOnEveryWake) {
    kernel::setWaitHook([] { ++hookRuns; });
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread other([&] {
        Sleep(20);
        // After the pause, the waiter has normally blocked and run the hook once. The wake must
        // raise the count while the event is still unset, and only then is the event set, so the
        // extra run comes from the wake itself.
        int before = hookRuns;
        kernel::wakeWaiters();
        while (hookRuns == before)
            Sleep(1);
        SetEvent(event);
    });
    EXPECT_EQ(WaitForSingleObject(event, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    other.join();
    // Removed once the helper has ended, so that later waits do not run this test's hook.
    kernel::setWaitHook(nullptr);
    EXPECT_GE(hookRuns, 2);
    CloseHandle(event);
}

} // namespace
