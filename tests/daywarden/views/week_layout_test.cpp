// The week view's arithmetic: week starts, the week number's day, rows, busy spans and arrows.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "support/temp_device.h"
#include "views/week/week_layout.h"

namespace {

using support::makeTime;

// weekStartOffset gives the days to add to a date to reach the first day of its week, so it runs
// from 0 down to -6. With weeks starting on Monday, Sunday (0) is the last day and goes back six,
// while Wednesday (3) goes back two instead of three.
TEST(WeekLayout, WeekStartOffsetForBothWeekStarts) {
    struct Case {
        int dayOfWeek;
        bool startsMonday;
        int offset;
    };
    const Case cases[] = {
        {0, false, 0}, {6, false, -6}, {3, false, -3},                // Sunday weeks
        {0, true, -6}, {1, true, 0},   {6, true, -5},  {3, true, -2}, // Monday weeks
    };
    for (const Case& c : cases)
        EXPECT_EQ(week::weekStartOffset(c.dayOfWeek, c.startsMonday), c.offset)
            << "day " << c.dayOfWeek << (c.startsMonday ? " Monday start" : " Sunday start");
}

// A week that starts on Sunday spans two ISO weeks, since ISO weeks begin on Monday. Sunday 4
// January 2004 is itself still in ISO week 1, but the expected number is 2 because the Monday
// after it decides.
TEST(WeekLayout, WeekNumberIsTheIsoWeekOfTheWeeksMonday) {
    struct Case {
        SYSTEMTIME weekStart;
        bool startsMonday;
        int number;
    };
    const Case cases[] = {
        {makeTime(2004, 1, 4), false, 2},    // Sunday 4 January: Monday the 5th is in week 2
        {makeTime(2003, 12, 29), true, 1},   // Monday 29 December 2003 begins week 1 of 2004
        {makeTime(2004, 12, 26), false, 53}, // Sunday 26 December 2004: Monday the 27th, week 53
    };
    for (const Case& c : cases) {
        SYSTEMTIME start = c.weekStart;
        // The weekday is worked out from the date before the call, so the table needs to give only
        // year, month and day.
        start.wDayOfWeek = static_cast<WORD>(dayOfWeek(start));
        EXPECT_EQ(isoWeekNumber(week::weekNumberDay(start, c.startsMonday)), c.number)
            << c.weekStart.wYear << "-" << c.weekStart.wMonth << "-" << c.weekStart.wDay;
    }
}

// Three lines of 11 pixels below the top at 35 make the bottom 35 + 33 = 68. The bar is placed
// from the row's bottom and from the left edge of the lines, so a different line height moves it
// down or up without stretching it.
TEST(WeekLayout, RowGeometryFollowsTheLineHeight) {
    const week::RowLayout row = week::rowLayout(2, 238, 44, 35, 11);
    EXPECT_EQ(row.bottom, 68);
    EXPECT_EQ(row.lines.left, 44);
    EXPECT_EQ(row.lines.top, 35);
    EXPECT_EQ(row.lines.right, 238);
    EXPECT_EQ(row.lines.bottom, 68);
    // Ten pixels high, ending two above the row's end and six short of the lines.
    EXPECT_EQ(row.bar.left, 2);
    EXPECT_EQ(row.bar.top, 56);
    EXPECT_EQ(row.bar.right, 38);
    EXPECT_EQ(row.bar.bottom, 66);
}

// The expected edges fit one and a half pixels an hour, cut to whole pixels and counted from the
// inner left edge: hour 9 gives 13, hour 11 gives 16. The start is passed as an hour only, so
// 09:30 is placed like 09:00. A whole day ends at hour 0, yet its right edge must be 37 and not 3.
TEST(WeekLayout, BusySpansOnTheFixedScale) {
    const RECT bar{2, 56, 38, 66}; // inner left edge at 3, inner right at 37
    struct Case {
        const char* what;
        bool continued;
        int startHour, endHour, endMinute;
        long duration;
        LONG left, right;
    };
    const Case cases[] = {
        {"09:30 for 90 minutes", false, 9, 11, 0, 90, 3 + 13, 3 + 13 + 3},
        {"continued, ending 06:00", true, 0, 6, 0, 360, 3, 3 + 9},
        {"continued from the day before to 08:00 the day after", true, 0, 8, 0, 2160, 3, 3 + 12},
        {"a whole day from midnight stops short of the outline", false, 0, 0, 0, 1440, 3, 37},
        {"23:00 lies beyond the bar: nothing", false, 23, 0, 0, 60, 3 + 34, 37},
        {"no duration", false, 10, 10, 0, 0, 3 + 15, 3 + 15},
    };
    for (const Case& c : cases) {
        const RECT span = week::busySpan(bar, c.continued, c.startHour, c.endHour, c.endMinute, c.duration);
        EXPECT_EQ(span.left, c.left) << c.what;
        EXPECT_EQ(span.right, c.right) << c.what;
        // The span keeps one pixel inside the bar's outline at top and bottom: 56 + 1 and 66 - 1.
        EXPECT_EQ(span.top, 57) << c.what;
        EXPECT_EQ(span.bottom, 65) << c.what;
    }
}

TEST(WeekLayout, ArrowsScrollOnlyWhereEntriesLieBeyond) {
    struct Case {
        int line, firstVisible, count;
        std::optional<int> scrolled;
    };
    const Case cases[] = {
        {0, 2, 5, 1},
        {0, 0, 5, std::nullopt}, // nothing above: a tap on the entry
        {2, 0, 5, 1},
        {2, 2, 5, std::nullopt}, // nothing below
        {1, 1, 5, std::nullopt},
        {2, 0, 3, std::nullopt},
        {2, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(week::scrolledByArrow(c.line, c.firstVisible, c.count), c.scrolled)
            << "line " << c.line << " first " << c.firstVisible << " of " << c.count;

    EXPECT_TRUE(week::showsUpArrow(0, 2));
    EXPECT_FALSE(week::showsUpArrow(0, 0));
    EXPECT_TRUE(week::showsDownArrow(2, 0, 5));
    EXPECT_FALSE(week::showsDownArrow(2, 2, 5));
    EXPECT_FALSE(week::showsDownArrow(2, 0, 3));
    // The last first-visible entry is the count less the three lines, 5 - 3 = 2, and is held at 0
    // when fewer entries than lines exist.
    EXPECT_EQ(week::maxFirstVisible(5), 2);
    EXPECT_EQ(week::maxFirstVisible(2), 0);
}

// The 33 pixels from 35 to 68 divide into lines of 11, and the boundary pixel belongs to the lower
// line: 45 gives 10 / 11 = 0, 46 gives 11 / 11 = 1.
TEST(WeekLayout, LinesAreFoundByIntegerThirds) {
    const RECT lines{44, 35, 238, 68};
    EXPECT_EQ(week::lineAt(lines, 35), 0);
    EXPECT_EQ(week::lineAt(lines, 45), 0);
    EXPECT_EQ(week::lineAt(lines, 46), 1);
    EXPECT_EQ(week::lineAt(lines, 67), 2);
}

} // namespace
