/*
 * Checks the date functions against days with known weekdays and week numbers and against the
 * platform's own calendar. Many of the tests build a SYSTEMTIME, change it in place and compare
 * the result as one line of text, so a wrong weekday shows up just as a wrong date does. The
 * formatting and clock tests run on a temporary device, because they first have to set its locale
 * in the registry or freeze its clock.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/reg_key.h"
#include "crt/utf.h"
#include "support/temp_device.h"

namespace {

// Fills in the weekday with dayOfWeek, the function under test, so the known-days test builds its
// dates with makeTime and compares with literal numbers.
SYSTEMTIME day(WORD year, WORD month, WORD d, WORD hour = 0, WORD minute = 0) {
    SYSTEMTIME t = support::makeTime(year, month, d, hour, minute);
    t.wDayOfWeek = static_cast<WORD>(dayOfWeek(t));
    return t;
}

// Numbers are not padded, as in "2004-2-29 10:30 dow 0". Seconds and milliseconds are left out, so
// tests that care about them check the fields.
std::string ymd(const SYSTEMTIME& t) {
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) + " " +
           std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + " dow " + std::to_string(t.wDayOfWeek);
}

TEST(Dates, DayOfWeekOfKnownDays) {
    // Sunday is 0: 1 January 2024, a Monday, gives 1.
    struct {
        SYSTEMTIME date;
        int expected;
    } cases[] = {
        {support::makeTime(2024, 1, 1), 1},  {support::makeTime(2000, 1, 1), 6},
        {support::makeTime(2000, 2, 29), 2}, {support::makeTime(2004, 1, 1), 4},
        {support::makeTime(1601, 1, 1), 1},  {support::makeTime(4501, 1, 1), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dayOfWeek(c.date), c.expected) << ymd(c.date);
}

// Every day of five centuries against the platform's own calendar: the FILETIME round trip sets
// the weekday independently of dayOfWeek.
TEST(Dates, DayOfWeekAgreesWithThePlatformOverCenturies) {
    SYSTEMTIME t = day(1900, 1, 1);
    // The loop ends when the year reaches 2400; the count of 183,000 steps only stops it should
    // the date not advance.
    for (int i = 0; i < 500 * 366 && t.wYear < 2400; ++i) {
        addDays(t, 1);
        ASSERT_EQ(dayOfWeek(t), t.wDayOfWeek) << ymd(t);
    }
}

TEST(Dates, IsoWeekNumbers) {
    // A week can belong to the neighbouring year: 29 December 2003 is already in week 1 of 2004,
    // and 1 January 2005 is still in week 53 of 2004.
    struct {
        SYSTEMTIME date;
        int week;
    } cases[] = {
        {support::makeTime(2003, 12, 29), 1}, {support::makeTime(2004, 1, 1), 1},
        {support::makeTime(2005, 1, 1), 53},  {support::makeTime(2004, 12, 31), 53},
        {support::makeTime(2006, 1, 1), 52},  {support::makeTime(2008, 12, 29), 1},
        {support::makeTime(2010, 1, 3), 53},  {support::makeTime(2024, 6, 15), 24},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isoWeekNumber(c.date), c.week) << ymd(c.date);
}

TEST(Dates, StepsByDaysAndMinutes) {
    SYSTEMTIME t = day(2004, 3, 1, 10, 30);
    // A step by days must carry the time of day along, down to the milliseconds.
    t.wMilliseconds = 250;
    addDays(t, -1);
    EXPECT_EQ(ymd(t), "2004-2-29 10:30 dow 0");
    EXPECT_EQ(t.wMilliseconds, 250);
    t = day(2003, 12, 31);
    addDays(t, 1);
    EXPECT_EQ(ymd(t), "2004-1-1 0:0 dow 4");
    t = day(2004, 1, 7);
    // 365 days back is 7 January 2003, and 35 more is 3 December 2002.
    addDays(t, -400);
    EXPECT_EQ(ymd(t), "2002-12-3 0:0 dow 2");
    // The month step's way to a month's length: the first minus one minute.
    t = day(2004, 3, 1);
    addMinutes(t, -1);
    EXPECT_EQ(ymd(t), "2004-2-29 23:59 dow 0");
    t = day(2004, 12, 31, 23, 30);
    // 23:30 plus 90 minutes is 1:00, which moves the day, the month and the year.
    addMinutes(t, 90);
    EXPECT_EQ(ymd(t), "2005-1-1 1:0 dow 6");
    // Zero steps leave even an inconsistent weekday alone.
    t = day(2004, 1, 7);
    t.wDayOfWeek = 6;
    addDays(t, 0);
    EXPECT_EQ(t.wDayOfWeek, 6);
}

TEST(Dates, AddMonthsToFirst) {
    // The result is the first of the month, so a 31st needs no clamping, and even a step of 0
    // moves 20 May to 1 May. The time of day stays.
    struct {
        SYSTEMTIME from;
        SHORT months;
        const char* expected;
    } cases[] = {
        {day(2003, 12, 15, 9, 5), 1, "2004-1-1 9:5 dow 4"}, {day(2004, 1, 31), -1, "2003-12-1 0:0 dow 1"},
        {day(2004, 2, 29), 1, "2004-3-1 0:0 dow 1"},        {day(2004, 3, 31), -1, "2004-2-1 0:0 dow 0"},
        {day(2004, 5, 20), 11, "2005-4-1 0:0 dow 5"},       {day(2004, 5, 20), -11, "2003-6-1 0:0 dow 0"},
        {day(2004, 5, 20), 0, "2004-5-1 0:0 dow 6"},
    };
    for (const auto& c : cases) {
        SYSTEMTIME t = c.from;
        addMonthsToFirst(t, c.months);
        EXPECT_EQ(ymd(t), c.expected) << ymd(c.from) << " by " << c.months;
    }
}

TEST(Dates, SettersKeepTheWeekdayRightAndRefuseOutOfRangeFields) {
    SYSTEMTIME t = day(2004, 1, 7, 14, 45);
    setCalendarDate(t, 2, 29, 2004);
    EXPECT_EQ(ymd(t), "2004-2-29 14:45 dow 0");
    setCalendarDate(t, 2, 29, 2008);
    EXPECT_EQ(ymd(t), "2008-2-29 14:45 dow 5");
    // Neither 0 nor 32 can be a day of a month; both calls must leave the date untouched.
    setDayOfMonth(t, 0);
    setDayOfMonth(t, 32);
    EXPECT_EQ(ymd(t), "2008-2-29 14:45 dow 5");
    // Moves to March first, a month that has a 31st.
    setCalendarDate(t, 3, 1, 2008);
    setDayOfMonth(t, 31);
    EXPECT_EQ(ymd(t), "2008-3-31 14:45 dow 1");
    // Set to a non-zero value so that the reset by setTimeOfDay can be seen.
    t.wMilliseconds = 900;
    setTimeOfDay(t, 23, 59, 30);
    EXPECT_EQ(t.wSecond, 30);
    EXPECT_EQ(t.wMilliseconds, 0);
    clearTimeOfDay(t);
    EXPECT_EQ(ymd(t), "2008-3-31 0:0 dow 1");
    SYSTEMTIME wrong = day(2004, 1, 7);
    // A wrong weekday on purpose: assignDate has to work it out afresh, giving 3 for Wednesday,
    // instead of copying it.
    wrong.wDayOfWeek = 0;
    SYSTEMTIME assigned{};
    assignDate(assigned, wrong);
    EXPECT_EQ(assigned.wDayOfWeek, 3);
}

TEST(Dates, CopiesAndConversions) {
    SYSTEMTIME t = day(2004, 2, 29, 18, 15);
    t.wMilliseconds = 7;
    SYSTEMTIME copy{};
    // The return value tells whether a copy was made: 1 here, 0 for a null target.
    EXPECT_EQ(copyDate(t, &copy), 1);
    EXPECT_EQ(std::memcmp(&copy, &t, sizeof t), 0);
    EXPECT_EQ(copyDate(t, nullptr), 0);

    DATE ole = toOleDate(day(2004, 1, 1, 12, 0));
    // The whole part counts days and the fraction is the time of day, so noon adds 0.5.
    EXPECT_DOUBLE_EQ(ole, 37987.5);
    SYSTEMTIME back{};
    fromOleDate(back, ole);
    EXPECT_EQ(ymd(back), "2004-1-1 12:0 dow 4");
    EXPECT_TRUE(isSameDay(day(2004, 1, 1), ole));
    // Any fraction of 37987 is still the same day; 37988.0 is the next midnight.
    EXPECT_TRUE(isSameDay(day(2004, 1, 1), 37987.99));
    EXPECT_FALSE(isSameDay(day(2004, 1, 1), 37988.0));
    EXPECT_FALSE(isSameDay(day(2005, 1, 1), ole));
}

class DateFormatting : public support::DeviceTest {
protected:
    // Can be called again within a test to switch the locale between two calls. It returns nothing
    // because ASSERT_EQ can only be used in a void function.
    void setLocale(const char16_t* name, const std::u16string& id) {
        RegKey key;
        ASSERT_EQ(key.create(HKEY_LOCAL_MACHINE, u"System\\Locale"), ERROR_SUCCESS);
        ASSERT_EQ(key.writeString(name, id.c_str(), static_cast<DWORD>((id.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
    }
};

// The pattern may come from the user's locale; the names always come from the system's.
TEST_F(DateFormatting, FormatsInTheSystemLocale) {
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"de_DE");
    SYSTEMTIME t = day(2004, 3, 7, 21, 5);
    WCHAR buffer[64];
    ASSERT_GT(formatDate(t, u"dddd, d. MMMM yyyy", buffer, 64), 0);
    EXPECT_EQ(crt::toUtf8(buffer), "Sonntag, 7. März 2004");
    // The user's locale is still en_US, so the German order shows that the system's locale
    // decides.
    ASSERT_GT(formatShortDate(t, buffer, 64), 0);
    EXPECT_EQ(crt::toUtf8(buffer), "07.03.2004");
    ASSERT_GT(formatTime(t, nullptr, buffer, 64, TIME_NOSECONDS), 0);
    EXPECT_EQ(crt::toUtf8(buffer), "21:05");
    setLocale(u"System", u"en_US");
    // The single t gives the first letter of the AM/PM marker, and h counts to twelve: 21:05
    // becomes 9:05P.
    ASSERT_GT(formatTime(t, u"h':'mmt", buffer, 64, 0), 0);
    EXPECT_EQ(crt::toUtf8(buffer), "9:05P");
    // Four characters cannot hold the date, which is reported as 0 with the reason left in
    // GetLastError.
    EXPECT_EQ(formatShortDate(t, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(DateFormatting, LocalNowReadsTheDeviceClock) {
    device.freezeClock(support::makeTime(2004, 2, 29, 8, 15));
    SYSTEMTIME t{};
    // localNow fills its argument and also returns it, so the call can stand inside ymd.
    EXPECT_EQ(ymd(localNow(t)), "2004-2-29 8:15 dow 0");
}

} // namespace
