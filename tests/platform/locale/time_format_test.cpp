/*
 * Checks GetTimeFormatW with the locale's own format, with pictures given by the caller and with
 * flags that drop parts of either. Successful calls go through the time helper, which asks for the
 * size and then fetches the text; refused ones call the function directly to see the 0 and the
 * last error. A null time reads the device clock, which its test freezes and then releases.
 */
#include <gtest/gtest.h>

#include "kernel/clock.h"
#include "locale_calls.h"

using namespace locale_test;

namespace {

struct TimeCase {
    LCID lcid;
    DWORD flags;
    SYSTEMTIME t;
    // Null selects the locale's own time format.
    const char16_t* picture;
    const char* expected;
};

TEST(GetTimeFormat, LocaleFormatsAndFlags) {
    SYSTEMTIME morning = makeTime(2004, 1, 1, 9, 5, 7);
    SYSTEMTIME evening = makeTime(2004, 1, 1, 21, 45, 0);
    // Midnight and noon are the edges of the 12-hour clock: hours 0 and 12 both print as 12, and
    // only the marker tells them apart.
    SYSTEMTIME midnight = makeTime(2004, 1, 1, 0, 0, 0);
    SYSTEMTIME noon = makeTime(2004, 1, 1, 12, 0, 0);
    // A dropped field takes its separator along: h:mm:ss tt at 21:45 gives 9:45 PM without seconds
    // and 9 PM without minutes. A single t prints the marker's first letter, so h':'mmt gives
    // 9:45P. Date letters mean nothing here, so dd is copied as it stands.
    const TimeCase cases[] = {
        {enUS, 0, morning, nullptr, "9:05:07 AM"},
        {enUS, 0, evening, nullptr, "9:45:00 PM"},
        {enUS, 0, midnight, nullptr, "12:00:00 AM"},
        {enUS, 0, noon, nullptr, "12:00:00 PM"},
        {enUS, TIME_NOSECONDS, evening, nullptr, "9:45 PM"},
        {enUS, TIME_NOMINUTESORSECONDS, evening, nullptr, "9 PM"},
        {enUS, TIME_NOTIMEMARKER, evening, nullptr, "9:45:00"},
        {enUS, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, evening, nullptr, "21:45:00"},
        {enUS, TIME_NOSECONDS | TIME_NOTIMEMARKER, morning, nullptr, "9:05"},
        {enGB, 0, morning, nullptr, "09:05:07"},
        {deDE, TIME_NOSECONDS, evening, nullptr, "21:45"},
        {deDE, TIME_NOMINUTESORSECONDS, morning, nullptr, "09"},
        // The program's own entry pattern and the pictures it is built from.
        {enUS, 0, evening, u"h':'mmt", "9:45P"},
        {deDE, 0, morning, u"H':'mm", "9:05"},
        {enUS, 0, morning, u"hh HH h H m mm s ss t tt", "09 09 9 9 5 05 7 07 A AM"},
        {enUS, 0, evening, u"'at' h 'o''clock' dd", "at 9 o'clock dd"},
        // Flags apply to a given picture too; a leading marker takes the text after it.
        {enUS, TIME_NOSECONDS, morning, u"hh:mm:ss", "09:05"},
        {enUS, TIME_NOTIMEMARKER, evening, u"tt h:mm", "9:45"},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(time(c.lcid, c.flags, &c.t, c.picture), c.expected)
            << std::hex << c.lcid << " flags " << c.flags << " "
            << (c.picture ? crt::toUtf8(c.picture) : "-");
}

TEST(GetTimeFormat, NullTimeIsTheDeviceClock) {
    kernel::clock::freeze(makeTime(2004, 6, 1, 23, 59, 30));
    // A mismatch must not end the test here, or the clock would stay frozen for the tests after
    // it.
    EXPECT_EQ(time(deDE, 0, nullptr, nullptr), "23:59:30");
    kernel::clock::follow();
}

TEST(GetTimeFormat, RejectsInvalidTimesFlagsAndBuffers) {
    WCHAR buffer[32];
    // The last valid second of a day, so the rows with hour 24, minute 60 and second 60 each go
    // one past a limit.
    SYSTEMTIME good = makeTime(2004, 1, 1, 23, 59, 59);
    struct {
        const char* what;
        DWORD flags;
        SYSTEMTIME t;
        LPWSTR out;
        int capacity;
        DWORD error;
    } cases[] = {
        {"hour 24", 0, makeTime(2004, 1, 1, 24, 0, 0), buffer, 32, ERROR_INVALID_PARAMETER},
        {"minute 60", 0, makeTime(2004, 1, 1, 1, 60, 0), buffer, 32, ERROR_INVALID_PARAMETER},
        {"second 60", 0, makeTime(2004, 1, 1, 1, 0, 60), buffer, 32, ERROR_INVALID_PARAMETER},
        {"a date flag", DATE_YEARMONTH << 4, good, buffer, 32, ERROR_INVALID_FLAGS},
        {"negative capacity", 0, good, buffer, -2, ERROR_INVALID_PARAMETER},
        {"too small", 0, good, buffer, 5, ERROR_INSUFFICIENT_BUFFER},
    };
    for (const auto& c : cases) {
        // Without this reset a row could pass on the error left by the one before.
        SetLastError(0);
        EXPECT_EQ(GetTimeFormatW(enUS, c.flags, &c.t, nullptr, c.out, c.capacity), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

} // namespace
