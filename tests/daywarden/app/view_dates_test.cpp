// The contract's date arithmetic and titles: the month step and the titles read from the locale.
#include <gtest/gtest.h>

#include <string>

#include "app/month_step.h"
#include "app/view_titles.h"
#include "core/dates.h"
#include "support/temp_device.h"
#include "windows.h"

namespace {

// The time 9:30 is there to show whether a step disturbs it, and the weekday is worked out so that
// expected rows can be compared on it too.
SYSTEMTIME day(WORD year, WORD month, WORD dayOfMonth) {
    SYSTEMTIME d = support::makeTime(year, month, dayOfMonth, 9, 30);
    d.wDayOfWeek = static_cast<WORD>(dayOfWeek(d));
    return d;
}

TEST(MonthStep, KeepsTheDayWhereTheNewMonthHasItAndClampsOtherwise) {
    struct Row {
        SYSTEMTIME from;
        int months;
        SYSTEMTIME expected;
    };
    // 31 January becomes 28 February in 2003 but 29 February in the leap year 2004. The December
    // and January rows carry the step over into the next and the previous year.
    const Row rows[] = {
        {day(2003, 1, 31), +1, day(2003, 2, 28)},  {day(2004, 1, 31), +1, day(2004, 2, 29)},
        {day(2003, 12, 15), +1, day(2004, 1, 15)}, {day(2003, 3, 31), -1, day(2003, 2, 28)},
        {day(2004, 1, 10), -1, day(2003, 12, 10)}, {day(2003, 5, 31), +1, day(2003, 6, 30)},
    };
    for (const Row& row : rows) {
        // stepMonth changes its argument, so it gets a copy and the row stays whole for the trace.
        SYSTEMTIME d = row.from;
        stepMonth(d, row.months);
        SCOPED_TRACE(testing::Message() << row.from.wYear << "-" << row.from.wMonth << "-" << row.from.wDay
                                        << " by " << row.months);
        EXPECT_EQ(d.wYear, row.expected.wYear);
        EXPECT_EQ(d.wMonth, row.expected.wMonth);
        EXPECT_EQ(d.wDay, row.expected.wDay);
        EXPECT_EQ(d.wDayOfWeek, row.expected.wDayOfWeek);
        EXPECT_EQ(d.wHour, 9) << "the time of day stays";
    }
}

TEST(MonthStep, LastDayAndClampingOfAnOverlongDay) {
    // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it but 400 does not.
    EXPECT_EQ(lastDayOfMonth(day(2000, 2, 1)), 29);
    EXPECT_EQ(lastDayOfMonth(day(1900, 2, 1)), 28);
    EXPECT_EQ(lastDayOfMonth(day(2003, 12, 1)), 31);
    // Starts from a real date, since 31 April does not exist and has no weekday, and then forces
    // the day past the month's end.
    SYSTEMTIME april31 = day(2003, 4, 30);
    april31.wDay = 31;
    clampDayToMonth(april31);
    EXPECT_EQ(april31.wDay, 30);
    EXPECT_EQ(april31.wDayOfWeek, dayOfWeek(2003, 4, 30));
}

TEST(AgendaTitlePattern, ShortensTheMonthAndDropsTheWeekday) {
    struct Row {
        std::u16string longDate;
        std::optional<std::u16string> expected;
    };
    // The weekday goes together with the punctuation after it, but the space before a trailing
    // weekday stays, as in the fourth row. Quoted words give no pattern at all.
    const Row rows[] = {
        {u"dddd, MMMM dd, yyyy", u"MMM dd, yyyy"},
        {u"dddd, d. MMMM yyyy", u"d. MMM yyyy"},
        {u"d MMMM yyyy", u"d MMM yyyy"},
        {u"yyyy MMMM d dddd", u"yyyy MMM d "},
        {u"dddd d 'de' MMMM 'de' yyyy", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(agendaTitlePattern(row.longDate), row.expected)
            << std::string(row.longDate.begin(), row.longDate.end());
    }
}

class ViewTitles : public support::DeviceTest {};

TEST_F(ViewTitles, AgendaAndYearMonthTitlesInUsEnglish) {
    WCHAR pattern[64] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, pattern, 64), 0);
    // Without a weekday in the long date, the title below could not show that it was dropped.
    ASSERT_EQ(std::u16string(pattern).substr(0, 4), u"dddd")
        << "US English starts its long date with the weekday";
    const SYSTEMTIME d = day(2003, 3, 17);
    EXPECT_EQ(agendaTitle(d), u"Mar 17, 2003");
    EXPECT_EQ(yearMonthTitle(d), u"March 2003");
}

TEST_F(ViewTitles, QuotedLongDateFallsBackToTheShortDate) {
    // Spanish writes its long date with quoted words: "dddd, d' de 'MMMM' de 'yyyy".
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::u16string spanish = u"es_ES";
    // Both values are set, so the pattern and the system's own formatting are Spanish.
    for (LPCWSTR name : {u"User", u"System"}) {
        // The size is in bytes and includes the terminating null: (5 + 1) * 2 = 12 for "es_ES".
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(spanish.c_str()),
                                 static_cast<DWORD>((spanish.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
    WCHAR pattern[64] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, pattern, 64), 0);
    // Makes sure the pattern really has quotes, or the fallback would not be reached.
    ASSERT_NE(std::u16string(pattern).find(u'\''), std::u16string::npos);

    WCHAR shortDate[32] = {};
    const SYSTEMTIME d = day(2003, 3, 17);
    // A null pattern asks for the locale's own short date, so the expected text comes from the
    // platform.
    ASSERT_GT(GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &d, nullptr, shortDate, 32), 0);
    EXPECT_EQ(agendaTitle(d), std::u16string(shortDate));
}

} // namespace
