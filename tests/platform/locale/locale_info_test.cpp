/*
 * Checks GetLocaleInfoW in its three uses: text fetched after a size query, numbers written
 * straight into a DWORD, and calls that must be refused. The text checks go through the info
 * helper, which makes the size query and the exact-size call and compares their counts. Tests of
 * sizes, numbers and errors call the function directly, since they need its raw return value and
 * last error. The locales are fixed LCIDs throughout, so no registry or environment has to be set
 * up.
 */
#include <gtest/gtest.h>

#include "locale_calls.h"

using namespace locale_test;

namespace {

struct InfoCase {
    LCTYPE type;
    // Printed when a check fails, because the type alone would show as a bare number.
    const char* name;
    // The expected text for en-US; the loop below uses the bare enUS for the LCID and c.enUS for
    // this field.
    const char* enUS;
    const char* enGB;
    const char* deDE;
};

// The values the program builds its titles and patterns from, in the three locales it is tested in.
TEST(GetLocaleInfo, GivesDevicePicturesAndNamesForRealLocales) {
    // The numeric types must agree with the pictures beside them. ITIME is 0 for the 12-hour
    // h:mm:ss tt and 1 for HH:mm:ss, ITLZERO is 1 where the hour has a leading zero, and IDATE is
    // 0 for month first and 1 for day first. IFIRSTDAYOFWEEK counts from Monday as 0, so 6 is
    // Sunday.
    const InfoCase cases[] = {
        {LOCALE_SSHORTDATE, "SSHORTDATE", "M/d/yyyy", "dd/MM/yyyy", "dd.MM.yyyy"},
        {LOCALE_SLONGDATE, "SLONGDATE", "dddd, MMMM d, yyyy", "dddd, d MMMM yyyy", "dddd, d. MMMM yyyy"},
        {LOCALE_SYEARMONTH, "SYEARMONTH", "MMMM yyyy", "MMMM yyyy", "MMMM yyyy"},
        {LOCALE_STIMEFORMAT, "STIMEFORMAT", "h:mm:ss tt", "HH:mm:ss", "HH:mm:ss"},
        {LOCALE_STIME, "STIME", ":", ":", ":"},
        {LOCALE_SDATE, "SDATE", "/", "/", "."},
        {LOCALE_ITIME, "ITIME", "0", "1", "1"},
        {LOCALE_ITLZERO, "ITLZERO", "0", "1", "1"},
        {LOCALE_IFIRSTDAYOFWEEK, "IFIRSTDAYOFWEEK", "6", "0", "0"},
        {LOCALE_IDATE, "IDATE", "0", "1", "1"},
        {LOCALE_ILDATE, "ILDATE", "0", "1", "1"},
        {LOCALE_SDAYNAME1, "SDAYNAME1", "Monday", "Monday", "Montag"},
        {LOCALE_SDAYNAME7, "SDAYNAME7", "Sunday", "Sunday", "Sonntag"},
        {LOCALE_SABBREVDAYNAME1, "SABBREVDAYNAME1", "Mon", "Mon", "Mo"},
        {LOCALE_SABBREVDAYNAME7, "SABBREVDAYNAME7", "Sun", "Sun", "So"},
        {LOCALE_SMONTHNAME1, "SMONTHNAME1", "January", "January", "Januar"},
        {LOCALE_SMONTHNAME3, "SMONTHNAME3", "March", "March", "März"},
        {LOCALE_SMONTHNAME12, "SMONTHNAME12", "December", "December", "Dezember"},
        {LOCALE_SABBREVMONTHNAME3, "SABBREVMONTHNAME3", "Mar", "Mar", "Mär"},
        {LOCALE_SABBREVMONTHNAME12, "SABBREVMONTHNAME12", "Dec", "Dec", "Dez"},
        {LOCALE_S1159, "S1159", "AM", "am", "AM"},
        {LOCALE_S2359, "S2359", "PM", "pm", "PM"},
    };
    for (const InfoCase& c : cases) {
        EXPECT_EQ(info(enUS, c.type), c.enUS) << c.name << " en-US";
        EXPECT_EQ(info(enGB, c.type), c.enGB) << c.name << " en-GB";
        EXPECT_EQ(info(deDE, c.type), c.deDE) << c.name << " de-DE";
    }
}

TEST(GetLocaleInfo, SizeQueryAndTooSmallBuffer) {
    WCHAR buffer[8];
    EXPECT_EQ(GetLocaleInfoW(enUS, LOCALE_SDAYNAME3, nullptr, 0), 10); // "Wednesday" and its zero
    SetLastError(0);
    // Ten characters are needed and eight are given, so the call returns 0 instead of a shortened
    // name.
    EXPECT_EQ(GetLocaleInfoW(enUS, LOCALE_SDAYNAME3, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // "Monday" takes 6 + 1 = 7 of the 8 places, and the count returned is what was written, not
    // the capacity.
    EXPECT_EQ(GetLocaleInfoW(enUS, LOCALE_SDAYNAME1, buffer, 8), 7);
    EXPECT_EQ(std::u16string(buffer), u"Monday");
}

TEST(GetLocaleInfo, ReturnsNumbersWhenAsked) {
    // Starts at a value that is not the answer, so the 0 expected below has to be written by the
    // call.
    DWORD value = 99;
    // The capacity and the result count WCHARs even for a number: a DWORD is 4 / 2 = 2 of them.
    EXPECT_EQ(GetLocaleInfoW(deDE, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), sizeof value / sizeof(WCHAR)),
              2);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(GetLocaleInfoW(enUS, LOCALE_ITIME | LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), 2),
              2);
    EXPECT_EQ(value, 0u);
    SetLastError(0);
    // A day name has no numeric form, so asking for one is an error in the flags, not in the
    // buffer.
    EXPECT_EQ(
        GetLocaleInfoW(enUS, LOCALE_SDAYNAME1 | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2),
        0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST(GetLocaleInfo, RejectsUnknownLocalesTypesAndBuffers) {
    WCHAR buffer[16];
    struct Bad {
        LCID lcid;
        LCTYPE type;
        LPWSTR data;
        int capacity;
        // An unknown locale or a bad buffer gives ERROR_INVALID_PARAMETER, while an unknown type
        // gives ERROR_INVALID_FLAGS. The null buffer fails because its capacity is 16; with 0 it
        // would be a size query.
        DWORD error;
    } cases[] = {
        {0x7777, LOCALE_SDATE, buffer, 16, ERROR_INVALID_PARAMETER},
        {enUS, 0x7777, buffer, 16, ERROR_INVALID_FLAGS},
        {enUS, LOCALE_SDATE, nullptr, 16, ERROR_INVALID_PARAMETER},
        {enUS, LOCALE_SDATE, buffer, -1, ERROR_INVALID_PARAMETER},
    };
    for (const Bad& c : cases) {
        // Reset for every row, so that an error code from the row before cannot satisfy the check
        // below.
        SetLastError(0);
        EXPECT_EQ(GetLocaleInfoW(c.lcid, c.type, c.data, c.capacity), 0)
            << std::hex << c.lcid << " " << c.type;
        EXPECT_EQ(GetLastError(), c.error) << std::hex << c.lcid << " " << c.type;
    }
}

TEST(GetLocaleInfo, MapsFurtherLcidsToTheirLocales) {
    EXPECT_EQ(info(0x040C, LOCALE_SDAYNAME1), "lundi");     // fr-FR
    EXPECT_EQ(info(0x0410, LOCALE_SMONTHNAME1), "gennaio"); // it-IT
    EXPECT_EQ(info(0x0C0A, LOCALE_SDAYNAME7), "domingo");   // es-ES
    // 0x10407 is sort id 1 above the language id 0x0407, which is deDE.
    EXPECT_EQ(info(0x10407, LOCALE_SDAYNAME1), "Montag");   // a sort id does not change the language
}

// Saudi Arabia and Iran count in the Islamic and the Persian calendar by default; the device counts
// in the Gregorian one, and its month names must be the ones its dates are in.
TEST(GetLocaleInfo, NamesGregorianMonthsWhereTheLocaleCountsInAnotherCalendar) {
    EXPECT_EQ(info(0x0401, LOCALE_SMONTHNAME1), "يناير");  // ar-SA
    EXPECT_EQ(info(0x0429, LOCALE_SMONTHNAME1), "ژانویه"); // fa-IR
}

} // namespace
