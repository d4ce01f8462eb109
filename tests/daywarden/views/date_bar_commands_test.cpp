// The arithmetic behind the date bars' menus: the weekday jump and the month-and-year choices.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "support/temp_device.h"
#include "views/date_bar_commands.h"

namespace {

// The weekday is filled in here because the month-and-year rows compare wDayOfWeek, in the dates
// they start from and in the ones they expect.
SYSTEMTIME day(WORD year, WORD month, WORD dayOfMonth) {
    SYSTEMTIME d = support::makeTime(year, month, dayOfMonth, 8, 15);
    d.wDayOfWeek = static_cast<WORD>(dayOfWeek(d));
    return d;
}

TEST(WeekdayJump, StaysWithinMondayAfterTheLastSundayThroughTheSundayAfter) {
    const SYSTEMTIME wednesday = day(2003, 3, 19);
    const SYSTEMTIME sunday = day(2003, 3, 23);
    // Monday 1701 ... Sunday 1707
    const int fromWednesday[] = {-2, -1, 0, 1, 2, 3, 4};
    // A Sunday closes its week, so Monday to Saturday lie ahead of it and command 1707 gives 7,
    // not 0: from 23 March it leads to 30 March. From Wednesday the 19th the same command gives 4,
    // the 23rd.
    const int fromSunday[] = {1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(weekdayJumpDays(1701 + i, wednesday), fromWednesday[i]) << "command " << 1701 + i;
        EXPECT_EQ(weekdayJumpDays(1701 + i, sunday), fromSunday[i]) << "command " << 1701 + i;
    }
}

TEST(WeekdayMenu, OrderFollowsTheWeekStartButCommandsDoNot) {
    EXPECT_EQ(weekdayMenuCommands(true), (std::array<int, 7>{1701, 1702, 1703, 1704, 1705, 1706, 1707}));
    // Only the position changes with the week start: Sunday moves to the top but is still 1707.
    EXPECT_EQ(weekdayMenuCommands(false), (std::array<int, 7>{1707, 1701, 1702, 1703, 1704, 1705, 1706}));
}

TEST(MonthYearChoice, ClampsTheDayToTheNewMonth) {
    struct Row {
        const char* name;
        bool year;
        int command;
        SYSTEMTIME from;
        SYSTEMTIME expected;
    };
    // Month commands count from 3100 for January, so 3112 is one past December and must leave the
    // date alone. Year commands are offsets from 3200, the year of the date passed in: 3197 from
    // 2003 gives 2000.
    const Row rows[] = {
        {"February from 31 January 2003", false, 3101, day(2003, 1, 31), day(2003, 2, 28)},
        {"February from 31 January 2004", false, 3101, day(2004, 1, 31), day(2004, 2, 29)},
        {"April from 31 March", false, 3103, day(2003, 3, 31), day(2003, 4, 30)},
        {"December keeps the day", false, 3111, day(2003, 3, 15), day(2003, 12, 15)},
        {"command 3112 keeps the month", false, 3112, day(2003, 3, 31), day(2003, 3, 31)},
        {"2005 from 29 February 2004", true, 3201, day(2004, 2, 29), day(2005, 2, 28)},
        {"three years back", true, 3197, day(2003, 6, 10), day(2000, 6, 10)},
        {"four years on", true, 3204, day(2003, 6, 10), day(2007, 6, 10)},
    };
    for (const Row& row : rows) {
        SYSTEMTIME d =
            row.year ? yearChoiceDate(row.command, row.from) : monthChoiceDate(row.command, row.from);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(d.wYear, row.expected.wYear);
        EXPECT_EQ(d.wMonth, row.expected.wMonth);
        EXPECT_EQ(d.wDay, row.expected.wDay);
        // The weekday has to be worked out again for the new date: 31 March 2003 is a Monday, the
        // clamped 30 April a Wednesday.
        EXPECT_EQ(d.wDayOfWeek, row.expected.wDayOfWeek);
    }
}

} // namespace
