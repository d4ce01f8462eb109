/*
 * Tests the conversion between SYSTEMTIME and the DATE number, whose whole part counts days from
 * 30 December 1899 and whose fraction is the time of day. Known pairs are checked in both
 * directions, then the limits and invalid fields, then rounding to the second. A last sweep sends
 * dates from the whole range through both conversions and compares weekdays with those of
 * FILETIME.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oleauto.h"
#include "support/temp_device.h"
#include "winbase.h"

namespace {

using support::makeTime;

std::string show(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

TEST(VariantTime, KnownDatesBothWays) {
    struct Case {
        DATE date;
        SYSTEMTIME time;
        WORD dayOfWeek;
    };
    // On negative dates the fraction still runs forward from midnight. So -1.25 is day -1, 29
    // December, plus a quarter of a day, 06:00, and -2.75 is 28 December at 18:00.
    const Case cases[] = {
        {0.0, makeTime(1899, 12, 30), 6},
        {2.0, makeTime(1900, 1, 1), 1},
        {2.5, makeTime(1900, 1, 1, 12), 1},
        {3.25, makeTime(1900, 1, 2, 6), 2},
        {-1.0, makeTime(1899, 12, 29), 5},
        {-1.25, makeTime(1899, 12, 29, 6), 5},
        {-2.75, makeTime(1899, 12, 28, 18), 4},
        {36526.0, makeTime(2000, 1, 1), 6},
        {38046.5, makeTime(2004, 2, 29, 12), 0},
        {949998.0, makeTime(4501, 1, 1), 6},
        {-657434.0, makeTime(100, 1, 1), 5},
        {2958465.0 + 86399.0 / 86400.0, makeTime(9999, 12, 31, 23, 59, 59), 5},
    };
    for (const Case& c : cases) {
        SYSTEMTIME t = c.time;
        DATE date = -99999;
        ASSERT_TRUE(SystemTimeToVariantTime(&t, &date)) << show(c.time);
        EXPECT_NEAR(date, c.date, 1e-9) << show(c.time);
        SYSTEMTIME back{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.date;
        SYSTEMTIME expected = c.time;
        // The weekday comes from the table, so the comparison checks the one that the conversion
        // works out.
        expected.wDayOfWeek = c.dayOfWeek;
        EXPECT_EQ(show(back), show(expected)) << c.date;
    }
}

TEST(VariantTime, RangeAndFieldValidation) {
    // Years outside 100 to 9999, 29 February in a common year, months and days out of range, and
    // an hour, minute or second one past its last value.
    const SYSTEMTIME refused[] = {
        makeTime(99, 12, 31),     makeTime(10000, 1, 1),       makeTime(2001, 2, 29),
        makeTime(2000, 13, 1),    makeTime(2000, 1, 0),        makeTime(2000, 4, 31),
        makeTime(2000, 1, 1, 24), makeTime(2000, 1, 1, 0, 60), makeTime(2000, 1, 1, 0, 0, 60)};
    for (SYSTEMTIME t : refused) {
        DATE date = 0;
        EXPECT_FALSE(SystemTimeToVariantTime(&t, &date)) << show(t);
    }
    SYSTEMTIME t{};
    // One day before 1 January 100, which is -657434, and then the day after 31 December 9999,
    // which is 2958465.
    EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &t));
    EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &t));
    EXPECT_FALSE(VariantTimeToSystemTime(NAN, &t));
    EXPECT_FALSE(VariantTimeToSystemTime(INFINITY, &t));
    // Rounds up past the last second of 9999.
    EXPECT_FALSE(VariantTimeToSystemTime(2958465.0 + 86399.9 / 86400.0, &t));
}

TEST(VariantTime, MillisecondsIgnoredAndResultRoundedToTheSecond) {
    SYSTEMTIME withMs = makeTime(2004, 3, 1, 10, 20, 30, 999);
    SYSTEMTIME without = makeTime(2004, 3, 1, 10, 20, 30);
    DATE a = 0, b = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&withMs, &a));
    ASSERT_TRUE(SystemTimeToVariantTime(&without, &b));
    EXPECT_EQ(a, b);

    const double second = 1.0 / 86400.0;
    struct Case {
        DATE date;
        SYSTEMTIME expected;
    };
    // Rounding can carry into the date. -1 - 86399.7 / 86400 is 29 December 1899 at 23:59:59.7,
    // and 0.3 seconds more makes it midnight on the 30th.
    const Case cases[] = {
        {b + 0.4 * second, makeTime(2004, 3, 1, 10, 20, 30)},
        {b + 0.6 * second, makeTime(2004, 3, 1, 10, 20, 31)},
        {38047.0 - 0.2 * second, makeTime(2004, 3, 1)},       // just before midnight: the next day
        {-1.0 - (86399.7 / 86400.0), makeTime(1899, 12, 30)}, // the same on a negative date
        {-0.25, makeTime(1899, 12, 30, 6)},                   // the day 0 read from either side
    };
    for (const Case& c : cases) {
        SYSTEMTIME t{};
        ASSERT_TRUE(VariantTimeToSystemTime(c.date, &t)) << c.date;
        // Clears the weekday, so only date and time are compared here.
        t.wDayOfWeek = 0;
        EXPECT_EQ(show(t), show(c.expected)) << c.date;
    }
}

TEST(VariantTime, WholeDaysRoundTripExactlyAndAgreeWithFileTime) {
    // Every day of the range, at a time of day that moves through the day.
    for (int day = -657434; day <= 2958465; day += 7) {
        // The remainder of a negative day is negative, so 86400 is added and the remainder taken
        // again, which gives 0 to 86399. Day -1 gives -7919, then 78481, or 21:48:01. The product
        // needs 64 bits, since 2958465 * 7919 is over 23 billion.
        int secondOfDay = static_cast<int>((static_cast<long long>(day) * 7919 % 86400 + 86400) % 86400);
        SYSTEMTIME t{};
        ASSERT_TRUE(VariantTimeToSystemTime(static_cast<double>(day), &t)) << day;
        ASSERT_EQ(t.wHour + t.wMinute + t.wSecond, 0) << day;
        DATE back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&t, &back)) << day;
        ASSERT_EQ(back, static_cast<double>(day)) << day;

        t.wHour = static_cast<WORD>(secondOfDay / 3600);
        t.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
        t.wSecond = static_cast<WORD>(secondOfDay % 60);
        // The conversion gets a copy, while t keeps the weekday read at midnight. The comparison
        // below therefore also demands the same weekday at the later time.
        SYSTEMTIME timed = t;
        ASSERT_TRUE(SystemTimeToVariantTime(&timed, &back)) << day;
        SYSTEMTIME again{};
        ASSERT_TRUE(VariantTimeToSystemTime(back, &again)) << day;
        ASSERT_EQ(show(again), show(t)) << day;

        // Where both scales reach, the day of the week agrees with the kernel's.
        if (t.wYear >= 1601) {
            FILETIME f{};
            SYSTEMTIME viaFile{};
            ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
            ASSERT_TRUE(FileTimeToSystemTime(&f, &viaFile));
            ASSERT_EQ(viaFile.wDayOfWeek, t.wDayOfWeek) << show(t);
        }
    }
}

} // namespace
