/*
 * Checks GetDateFormatW through the date helper, which asks for the size, fetches the text and
 * returns it as UTF-8. The tests go from explicit pictures to the locale's own formats chosen by
 * flags, then to the null date, the refused arguments and the Russian month forms. The refusal
 * test calls the function directly, because the helper treats a failed size query as a test
 * failure. The device clock is the one thing here that outlives a test, so the test that freezes
 * it must also release it.
 */
#include <gtest/gtest.h>

#include "kernel/clock.h"
#include "locale_calls.h"

using namespace locale_test;

namespace {

struct PictureCase {
    LCID lcid;
    const char16_t* picture;
    const char* expected;
};

TEST(GetDateFormat, ExpandsPictures) {
    SYSTEMTIME d = makeTime(2004, 3, 7); // a Sunday
    d.wDayOfWeek = 3;                    // wrong on purpose: the weekday comes from the date
    // In yyyy'''s' the first quote opens quoted text, the next two give one quote, and the last
    // closes after the s, so 2004 becomes 2004's. The empty picture still passes the helper's
    // check for a size above zero, because the size counts the terminating zero.
    const PictureCase cases[] = {
        {enUS, u"d dd ddd dddd", "7 07 Sun Sunday"},
        {enUS, u"M MM MMM MMMM", "3 03 Mar March"},
        {enUS, u"y yy yyyy", "4 04 2004"},
        {enUS, u"dddd, MMMM dd, yyyy", "Sunday, March 07, 2004"},
        {deDE, u"dddd, d. MMMM yyyy", "Sonntag, 7. März 2004"},
        {deDE, u"ddd", "So"},
        // Quoted text stands as written, '' is a quote; other characters are copied.
        {enUS, u"d '('", "7 ("},
        {enUS, u"'day' d 'of' MMMM", "day 7 of March"},
        {enUS, u"yyyy'''s' MMM", "2004's Mar"},
        {enUS, u"d/M - hh:mm", "7/3 - hh:mm"},
        {enUS, u"", ""},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(date(c.lcid, 0, &d, c.picture), c.expected) << crt::toUtf8(c.picture);
}

// With a null picture the flags choose the format, and flags of 0 give the same text as
// DATE_SHORTDATE.
TEST(GetDateFormat, UsesTheLocalesOwnFormatsForTheFlags) {
    SYSTEMTIME d = makeTime(2024, 1, 5);
    struct {
        LCID lcid;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {enUS, 0, "1/5/2024"},
        {enUS, DATE_SHORTDATE, "1/5/2024"},
        {enUS, DATE_LONGDATE, "Friday, January 5, 2024"},
        {enUS, DATE_YEARMONTH, "January 2024"},
        {enGB, DATE_SHORTDATE, "05/01/2024"},
        {enGB, DATE_LONGDATE, "Friday, 5 January 2024"},
        {deDE, DATE_SHORTDATE | LOCALE_NOUSEROVERRIDE, "05.01.2024"},
        {deDE, DATE_LONGDATE, "Freitag, 5. Januar 2024"},
        {deDE, DATE_YEARMONTH, "Januar 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(date(c.lcid, c.flags, &d, nullptr), c.expected) << std::hex << c.lcid << " " << c.flags;
}

TEST(GetDateFormat, NullDateIsTheDeviceClock) {
    kernel::clock::freeze(makeTime(2003, 12, 29, 10, 30));
    // EXPECT rather than ASSERT, so that a mismatch still reaches the call below and the clock
    // does not stay frozen for later tests.
    EXPECT_EQ(date(enUS, DATE_LONGDATE, nullptr, nullptr), "Monday, December 29, 2003");
    kernel::clock::follow();
}

TEST(GetDateFormat, RejectsInvalidDatesFlagsAndBuffers) {
    WCHAR buffer[64];
    SYSTEMTIME good = makeTime(2004, 2, 29);
    struct {
        const char* what;
        DWORD flags;
        SYSTEMTIME d;
        const char16_t* picture;
        // A null buffer is an error only with a capacity above zero; null with 0 is the size
        // query.
        LPWSTR out;
        int capacity;
        DWORD error;
    } cases[] = {
        {"February 30", 0, makeTime(2004, 2, 30), nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
        {"29 February in a common year", 0, makeTime(2003, 2, 29), nullptr, buffer, 64,
         ERROR_INVALID_PARAMETER},
        {"month 13", 0, makeTime(2004, 13, 1), nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
        {"day 0", 0, makeTime(2004, 1, 0), nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
        {"year 1600", 0, makeTime(1600, 1, 1), nullptr, buffer, 64, ERROR_INVALID_PARAMETER},
        {"short and long", DATE_SHORTDATE | DATE_LONGDATE, good, nullptr, buffer, 64, ERROR_INVALID_FLAGS},
        {"a flag with a picture", DATE_LONGDATE, good, u"d", buffer, 64, ERROR_INVALID_FLAGS},
        {"a time flag", TIME_NOTIMEMARKER << 8, good, nullptr, buffer, 64, ERROR_INVALID_FLAGS},
        {"null buffer", 0, good, nullptr, nullptr, 64, ERROR_INVALID_PARAMETER},
        {"too small", DATE_LONGDATE, good, nullptr, buffer, 10, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const auto& c : cases) {
        // Clears the code left by the case before, which could otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(GetDateFormatW(enUS, c.flags, &c.d, c.picture, c.out, c.capacity), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // The last day of February in a leap year, and the time of day does not matter to a date.
    good.wHour = 99;
    // "29 Feb" is six characters, and the returned count includes the terminating zero, hence 7.
    EXPECT_EQ(GetDateFormatW(enUS, 0, &good, u"d MMM", buffer, 64), 7);
}

TEST(GetDateFormat, GenitiveMonthNamesFollowADayNumber) {
    // Russian names a month in the genitive after a day ("5 января") and in the nominative alone.
    SYSTEMTIME d = makeTime(2024, 1, 5);
    // Both pictures use MMMM, so only the d in front of it can select the genitive.
    EXPECT_EQ(date(0x0419, 0, &d, u"d MMMM"), "5 января");
    EXPECT_EQ(date(0x0419, 0, &d, u"MMMM yyyy"), "январь 2024");
}

} // namespace
