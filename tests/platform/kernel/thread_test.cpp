/*
 * Checks threads through the Win32 calls: exit codes from a return and from ExitThread, suspended
 * starts, priority levels, and thread calls given a handle of another kind. Two of the thread
 * procedures report back through a pointer to a local of the test, so the test waits for the
 * thread before that local goes out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "kernel/handle_table.h"
#include "winbase.h"

namespace {

// The pointer value itself carries the number and is never dereferenced: 42 passed as an address
// comes back as exit code 42.
DWORD returnParameter(LPVOID parameter) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(parameter));
}

// Raises the flag from its destructor, which shows whether the thread's stack was unwound.
struct Destructs {
    std::atomic<bool>* flag;
    ~Destructs() { *flag = true; }
};

DWORD exitEarly(LPVOID parameter) {
    Destructs guard{static_cast<std::atomic<bool>*>(parameter)};
    // Has to end the thread with 77 and still destroy the guard; an exit code of 1 would mean that
    // the call had come back.
    ExitThread(77);
    return 1;
}

TEST(Thread, ExitCodesFromReturnAndExitThread) {
    HANDLE returning = CreateThread(nullptr, 0, returnParameter, reinterpret_cast<LPVOID>(42), 0, nullptr);
    ASSERT_NE(returning, nullptr);
    ASSERT_EQ(WaitForSingleObject(returning, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(returning, &code));
    EXPECT_EQ(code, 42u);
    // A finished thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(returning, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(returning));

    std::atomic<bool> unwound{false};
    HANDLE exiting = CreateThread(nullptr, 0, exitEarly, &unwound, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(exiting, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    ASSERT_TRUE(GetExitCodeThread(exiting, &code));
    EXPECT_EQ(code, 77u);
    EXPECT_TRUE(unwound);
    CloseHandle(exiting);
}

struct Started {
    std::atomic<bool> ran{false};
    std::atomic<DWORD> id{0};
};

DWORD noteStart(LPVOID parameter) {
    auto* started = static_cast<Started*>(parameter);
    // The id is stored before the flag, so whoever sees the flag set also sees the id.
    started->id = GetCurrentThreadId();
    started->ran = true;
    return 5;
}

TEST(Thread, SuspendedThreadWaitsForResume) {
    Started started;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, noteStart, &started, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(started.ran);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    // A thread that has been created but has not yet run already counts as active.
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // Priority set before the thread runs is what it runs with and what reads back.
    ASSERT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));

    // The return value is the suspend count before the call: 1 for the suspended thread here, and
    // 0 further down, where the thread has finished.
    EXPECT_EQ(ResumeThread(thread), 1u);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(started.ran);
    EXPECT_EQ(started.id, id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    CloseHandle(thread);
}

TEST(Thread, EveryPriorityLevelReadsBack) {
    // Created suspended so that the thread cannot finish while its priority is being changed.
    HANDLE thread = CreateThread(nullptr, 0, returnParameter, nullptr, CREATE_SUSPENDED, nullptr);
    // A larger number is a lower priority here, so the loop counts down from idle to time
    // critical.
    for (int level = THREAD_PRIORITY_IDLE; level >= THREAD_PRIORITY_TIME_CRITICAL; --level) {
        ASSERT_TRUE(SetThreadPriority(thread, level)) << level;
        EXPECT_EQ(GetThreadPriority(thread), level);
    }
    EXPECT_FALSE(SetThreadPriority(thread, 8));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The refused level changes nothing: the thread keeps the last level that the loop set.
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
    // Without the resume, the endless wait below would never return.
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST(Thread, BadHandles) {
    // A live handle of the wrong kind, so the failures come from the type check and not from a
    // closed handle.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(event, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetThreadPriority(event), THREAD_PRIORITY_ERROR_RETURN);
    EXPECT_EQ(ResumeThread(event), 0xFFFFFFFFu);
    CloseHandle(event);
}

} // namespace
