/*
 * Exercises Win32-style base calls through their public functions: object handles, critical
 * sections with interlocked counters, the per-thread last error, the local heap, MulDiv and the
 * lstr string functions. The tests share no objects with one another, so their order does not
 * matter. Where a failure code is checked, the last error is set to 0 first, so that a stale value
 * cannot satisfy the check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kernel/handle_table.h"
#include "winbase.h"

namespace {

struct Sample : kernel::KernelObject {
    int value = 7;
};
// Unrelated to Sample, so that a lookup can ask a live handle for the wrong type.
struct Other : kernel::KernelObject {};

TEST(HandleTable, LookupChecksTypeAndClosedHandlesStayDead) {
    HANDLE handle = kernel::insertObject(std::make_shared<Sample>());
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_TRUE(kernel::lookupObject<Sample>(handle));
    EXPECT_EQ(kernel::lookupObject<Sample>(handle)->value, 7);
    EXPECT_FALSE(kernel::lookupObject<Other>(handle));
    EXPECT_FALSE(kernel::lookupObject<Sample>(nullptr));

    ASSERT_TRUE(CloseHandle(handle));
    EXPECT_FALSE(kernel::lookupObject<Sample>(handle));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // Many objects later, the closed value still names nothing.
    std::vector<HANDLE> later;
    // Closing each handle at once invites reuse of freed values; none of the 1000 may equal the
    // one closed first.
    for (int i = 0; i < 1000; ++i) {
        later.push_back(kernel::insertObject(std::make_shared<Sample>()));
        ASSERT_NE(later.back(), handle);
        CloseHandle(later.back());
    }
    EXPECT_FALSE(kernel::lookupAnyObject(handle));
}

TEST(CriticalSection, RecursiveAndExclusiveUnderContention) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    long long counter = 0; // guarded by the section only
    LONG volatile interlocked = 0;
    std::vector<std::thread> threads;
    constexpr int perThread = 20000;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                EnterCriticalSection(&section);
                EnterCriticalSection(&section); // the owner may enter again
                ++counter;
                LeaveCriticalSection(&section);
                // Both leaves are needed: after two enters, a single leave would keep the section
                // owned and block the other threads.
                LeaveCriticalSection(&section);
                InterlockedIncrement(&interlocked);
                InterlockedIncrement(&interlocked);
                // Two increments and one decrement add one per pass, so 8 threads of 20000 passes
                // end at 160000, the same as the counter.
                InterlockedDecrement(&interlocked);
            }
        });
    // Joining first makes the plain read of the counter free of races and ensures that no thread
    // still uses the section when it is deleted.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 8LL * perThread);
    EXPECT_EQ(interlocked, 8 * perThread);
    EXPECT_EQ(InterlockedExchange(&interlocked, 5), 8 * perThread);
    EXPECT_EQ(interlocked, 5);
    DeleteCriticalSection(&section);
}

TEST(LastError, IsKeptPerThread) {
    SetLastError(1234);
    std::thread([] {
        // A new thread starts at 0 instead of inheriting 1234, and the 99 it sets must not reach
        // its creator.
        EXPECT_EQ(GetLastError(), 0u);
        SetLastError(99);
    }).join();
    EXPECT_EQ(GetLastError(), 1234u);
}

TEST(LocalHeap, ZeroInitSizesAndFailures) {
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 100));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LocalSize(block), 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(block[i], 0) << i;
    // A non-zero pattern tells kept bytes from added ones after growth: index 99 is the last old
    // byte, 100 the first new one.
    std::memset(block, 0xAB, 100);

    // A fixed block cannot grow in place; a moveable reallocation may move and zeroes what it adds.
    EXPECT_EQ(LocalReAlloc(block, 200, 0), nullptr);
    auto* grown = static_cast<unsigned char*>(LocalReAlloc(block, 200, LMEM_MOVEABLE | LMEM_ZEROINIT));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(LocalSize(grown), 200u);
    EXPECT_EQ(grown[99], 0xAB);
    EXPECT_EQ(grown[100], 0);
    EXPECT_EQ(grown[199], 0);
    // Shrinking needs no permission to move, so the same pointer comes back.
    EXPECT_EQ(LocalReAlloc(grown, 50, 0), grown);
    EXPECT_EQ(LocalSize(grown), 50u);

    EXPECT_EQ(LocalFree(grown), nullptr);
    SetLastError(0);
    // LocalFree gives null on success and hands back its argument on failure.
    EXPECT_EQ(LocalFree(grown), grown);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalSize(grown), 0u);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // Halves move away from zero: 5 * 1 / 2 is 2.5 and gives 3, while -5 gives -3. A zero
    // denominator or a quotient outside int gives -1. 0x7FFFFFFF * 2 / 2 must still succeed, so
    // the product has to be held in more than 32 bits.
    const Case cases[] = {
        {10, 1, 3, 3},          {10, 2, 3, 7},
        {-10, 2, 3, -7},        {10, -2, 3, -7},
        {5, 1, 2, 3},           {-5, 1, 2, -3},
        {7, 1, -2, -4},         {8, 96, 72, 11},
        {1, 1, 0, -1},          {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
        {0x7FFFFFFF, 2, 1, -1}, {-0x7FFFFFFF - 1, 1, 1, -0x7FFFFFFF - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(Lstr, CompareCopyAndLength) {
    EXPECT_EQ(lstrcmpiW(u"Daywarden", u"DAYWARDEN"), 0);
    EXPECT_NE(lstrcmpW(u"Daywarden", u"DAYWARDEN"), 0);
    EXPECT_EQ(lstrcmpW(u"same", u"same"), 0);
    EXPECT_LT(lstrcmpW(u"apple", u"Banana"), 0); // letters first, whatever the case
    EXPECT_LT(lstrcmpW(u"a", u"A"), 0);          // then lower case before upper
    EXPECT_GT(lstrcmpiW(u"b", u"A"), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenW(u"four"), 4);

    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The count includes the terminator: 4 leaves room for "abc" and a null at index 3, so index 4
    // keeps its '#'.
    lstrcpynW(buffer, u"abcdef", 4);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');
    lstrcatW(lstrcpyW(buffer, u"ab"), u"cd");
    EXPECT_EQ(std::u16string(buffer), u"abcd");
}

} // namespace
