/*
 * Checks the conversion between calendar fields and FILETIME ticks, and a clock that can be
 * frozen, set or left to follow real time. A FILETIME counts 100 ns ticks from the start of 1601
 * in two 32-bit halves; small helpers join and split them so that the tests can do arithmetic. The
 * clock is shared by the whole process, so its fixture restores it after each test, and its
 * start-up from an environment variable is checked in child processes run from this same
 * executable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "kernel/clock.h"
#include "support/temp_device.h"
#include "winbase.h"

extern char** environ;

namespace {

using support::makeTime;

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
ULONGLONG ticks(const FILETIME& f) {
    return (static_cast<ULONGLONG>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

// The first cast keeps the low 32 bits: 0x1'FFFF'FFFF splits into low 0xFFFFFFFF and high 1.
FILETIME fileTime(ULONGLONG value) {
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// The day of the week is left out: it is ignored when a time is set but filled in when one is
// read, so it may differ between equal times.
bool sameFields(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST(FileTime, KnownInstants) {
    struct Case {
        SYSTEMTIME time;
        ULONGLONG ticks;
    };
    // One millisecond is 10,000 ticks. 1970 lies 134,774 days after the origin, and at
    // 864,000,000,000 ticks a day that gives the third value.
    const Case cases[] = {
        {makeTime(1601, 1, 1), 0},
        {makeTime(1601, 1, 1, 0, 0, 0, 1), 10'000},
        {makeTime(1970, 1, 1), 116'444'736'000'000'000ULL},
        {makeTime(2000, 2, 29, 12, 30, 15, 250), 125'963'010'152'500'000ULL},
        {makeTime(30827, 12, 31, 23, 59, 59, 999), 0x7FFF'35F4'F06C'58F0ULL},
    };
    for (const Case& c : cases) {
        FILETIME f{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &f)) << c.time.wYear;
        EXPECT_EQ(ticks(f), c.ticks) << c.time.wYear;
    }
}

TEST(FileTime, SystemTimeFieldsAreValidatedAndDayOfWeekIgnored) {
    struct Case {
        SYSTEMTIME time;
        bool valid;
    };
    SYSTEMTIME withDayOfWeek = makeTime(2024, 5, 17);
    withDayOfWeek.wDayOfWeek = 6; // wrong and out of any use
    // The leap-year cases separate 2000, divisible by 400, from 1900, which is divisible by 100
    // only. The others step just past one limit at a time, such as hour 24 or millisecond 1000,
    // and both ends of the year range.
    const Case cases[] = {
        {makeTime(2004, 2, 29), true},
        {makeTime(2000, 2, 29), true},
        {makeTime(1900, 2, 29), false},
        {makeTime(2003, 2, 29), false},
        {makeTime(2024, 4, 31), false},
        {makeTime(2024, 12, 31), true},
        {makeTime(2024, 0, 1), false},
        {makeTime(2024, 13, 1), false},
        {makeTime(2024, 1, 0), false},
        {makeTime(1600, 12, 31), false},
        {makeTime(30828, 1, 1), false},
        {makeTime(2024, 1, 1, 24), false},
        {makeTime(2024, 1, 1, 0, 60), false},
        {makeTime(2024, 1, 1, 0, 0, 60), false},
        {makeTime(2024, 1, 1, 0, 0, 0, 1000), false},
        {withDayOfWeek, true},
    };
    for (const Case& c : cases) {
        FILETIME f{0xAAAA, 0xBBBB};
        SetLastError(0);
        EXPECT_EQ(SystemTimeToFileTime(&c.time, &f), c.valid ? TRUE : FALSE)
            << c.time.wYear << "-" << c.time.wMonth << "-" << c.time.wDay << " " << c.time.wHour << ":"
            << c.time.wMinute << ":" << c.time.wSecond << "." << c.time.wMilliseconds;
        if (!c.valid) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
}

TEST(FileTime, RoundTripsEveryDayAndCountsWeekdays) {
    // Every day from 1601 to 2400 with a time that varies, and the weekday always one on.
    SYSTEMTIME start = makeTime(1601, 1, 1, 7, 45, 30, 123);
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&start, &f));
    // 86,400 seconds of 10,000,000 ticks each.
    ULONGLONG oneDay = 864'000'000'000ULL;
    SYSTEMTIME previous{};
    ASSERT_TRUE(FileTimeToSystemTime(&f, &previous));
    EXPECT_EQ(previous.wDayOfWeek, 1); // 1601-01-01 was a Monday
    // 292,000 days are about 799.5 years, which ends the walk in 2400, after many leap years and
    // century years.
    for (int day = 1; day < 292'000; ++day) {
        // The extra 0 to 999 ms cannot carry a time of 07:45:30.123 past midnight, so the weekday
        // still advances by exactly one per step.
        FILETIME next = fileTime(ticks(f) + day * oneDay + (day % 1000) * 10'000ULL);
        SYSTEMTIME t{};
        ASSERT_TRUE(FileTimeToSystemTime(&next, &t));
        ASSERT_EQ(t.wDayOfWeek, (previous.wDayOfWeek + 1) % 7) << "day " << day;
        // The milliseconds wrap into the seconds: day 900 gives 123 + 900 = 1023, which reads back
        // as 23.
        ASSERT_EQ(t.wMilliseconds, (123 + day % 1000) % 1000) << "day " << day;
        FILETIME back{};
        ASSERT_TRUE(SystemTimeToFileTime(&t, &back));
        ASSERT_EQ(ticks(back), ticks(next)) << "day " << day;
        previous = t;
    }
    EXPECT_EQ(previous.wYear, 2400);
}

TEST(FileTime, KnownWeekdaysAndRefusedValues) {
    // Weekdays count from Sunday as 0, so Monday is 1 and Saturday is 6.
    const std::pair<SYSTEMTIME, WORD> weekdays[] = {{makeTime(2024, 1, 1), 1},
                                                    {makeTime(2000, 1, 1), 6},
                                                    {makeTime(2000, 2, 29), 2},
                                                    {makeTime(2004, 1, 1), 4}};
    for (const auto& [time, weekday] : weekdays) {
        FILETIME f{};
        SYSTEMTIME back{};
        ASSERT_TRUE(SystemTimeToFileTime(&time, &f));
        ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
        EXPECT_EQ(back.wDayOfWeek, weekday) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    }

    // The limits differ by direction: ticks convert up to the largest value with a clear top bit,
    // which falls in 30828, although SystemTimeToFileTime refuses that year. With the top bit set,
    // the value is refused.
    FILETIME largest = fileTime(0x7FFF'FFFF'FFFF'FFFFULL);
    SYSTEMTIME t{};
    ASSERT_TRUE(FileTimeToSystemTime(&largest, &t));
    EXPECT_EQ(t.wYear, 30828);
    FILETIME topBit = fileTime(0x8000'0000'0000'0000ULL);
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&topBit, &t));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(FileTime, CompareIsUnsignedAcrossBothHalves) {
    // The first two are neighbours whose low halves alone would order them the wrong way round,
    // and the third would be negative, and so smallest, in a signed comparison.
    FILETIME low = fileTime(0x0000'0001'FFFF'FFFFULL);
    FILETIME high = fileTime(0x0000'0002'0000'0000ULL);
    FILETIME top = fileTime(0x8000'0000'0000'0000ULL);
    EXPECT_EQ(CompareFileTime(&low, &high), -1);
    EXPECT_EQ(CompareFileTime(&high, &low), 1);
    EXPECT_EQ(CompareFileTime(&high, &high), 0);
    EXPECT_EQ(CompareFileTime(&high, &top), -1);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&high, &local));
    // Local time is the same as system time here, so the conversion adds no offset.
    EXPECT_EQ(ticks(local), ticks(high));
}

class Clock : public ::testing::Test {
protected:
    // A clock left frozen or shifted would carry over into later tests.
    void TearDown() override { kernel::clock::follow(); }
};

TEST_F(Clock, FrozenClockStandsStillAndSetLocalTimeMovesIt) {
    kernel::clock::freeze(makeTime(2004, 2, 29, 13, 45));
    EXPECT_TRUE(kernel::clock::frozen());
    SYSTEMTIME local{};
    SYSTEMTIME system{};
    GetLocalTime(&local);
    // Lets real time pass between the two reads, so that their equality shows a clock that stands
    // still.
    Sleep(20);
    GetSystemTime(&system);
    EXPECT_TRUE(sameFields(local, makeTime(2004, 2, 29, 13, 45)));
    EXPECT_TRUE(sameFields(system, local));
    EXPECT_EQ(local.wDayOfWeek, 0);

    SYSTEMTIME moved = makeTime(2010, 6, 1, 8, 0);
    // Setting the time moves the frozen clock but does not start it.
    ASSERT_TRUE(SetLocalTime(&moved));
    GetLocalTime(&local);
    EXPECT_TRUE(sameFields(local, moved));
    EXPECT_TRUE(kernel::clock::frozen());

    SYSTEMTIME invalid = makeTime(2010, 2, 30);
    EXPECT_FALSE(SetLocalTime(&invalid));
    // Freezing at a date that does not exist is ignored as well, so the clock keeps the 2010 time.
    kernel::clock::freeze(invalid);
    GetLocalTime(&local);
    EXPECT_TRUE(sameFields(local, moved));
}

TEST_F(Clock, FollowingClockRunsOnFromASetTime) {
    kernel::clock::follow();
    EXPECT_FALSE(kernel::clock::frozen());
    SYSTEMTIME moved = makeTime(1999, 12, 31, 23, 59, 58);
    ASSERT_TRUE(SetLocalTime(&moved));
    // 50 ms are 500,000 ticks. The bounds below allow for a slightly short reading and, on a busy
    // machine, for a much longer pause.
    Sleep(50);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    FILETIME a{}, b{};
    ASSERT_TRUE(SystemTimeToFileTime(&moved, &a));
    ASSERT_TRUE(SystemTimeToFileTime(&local, &b));
    ULONGLONG elapsed = ticks(b) - ticks(a);
    EXPECT_GE(elapsed, 400'000ULL);     // at least 40 ms on
    EXPECT_LT(elapsed, 600'000'000ULL); // and not a minute
}

// Run by StartsFrozenFromTheEnvironment in a child process that has DAYWARDEN_CLOCK set.
TEST(ClockEnvironment, Child) {
    // The variable is set by the parent test; an ordinary run lacks it and skips the checks.
    const char* expect = std::getenv("DW_EXPECT_CLOCK");
    if (expect == nullptr)
        GTEST_SKIP() << "runs only as a child of StartsFrozenFromTheEnvironment";
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (std::string(expect) == "following") {
        EXPECT_FALSE(kernel::clock::frozen());
    } else {
        EXPECT_TRUE(kernel::clock::frozen());
        EXPECT_TRUE(sameFields(now, makeTime(2004, 2, 29, 13, 45)));
    }
}

TEST(ClockEnvironment, StartsFrozenFromTheEnvironment) {
    // A date that does not exist and text that is no date are both ignored, and the clock follows
    // real time as if nothing had been set.
    const std::pair<std::string, std::string> cases[] = {
        {"2004-02-29T13:45", "frozen"},
        {"2004-02-30T13:45", "following"},
        {"yesterday", "following"},
    };
    for (const auto& [value, expect] : cases) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        env.push_back("DAYWARDEN_CLOCK=" + value);
        env.push_back("DW_EXPECT_CLOCK=" + expect);
        // The pointers are collected only after the last string is added, because a growing vector
        // moves its strings and would leave earlier pointers dangling. The list must end with a
        // null.
        std::vector<char*> envp;
        for (auto& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        // On Linux this path names the running executable, so the child is this same test program,
        // limited by the filter to one test.
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=ClockEnvironment.Child";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is standard output; sending it to /dev/null keeps the child's test report
        // out of the parent's.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A failed expectation makes the child exit with a non-zero status, and WIFEXITED also
        // rules out an end by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "DAYWARDEN_CLOCK=" << value;
    }
}

} // namespace
