#include <gtest/gtest.h>

#include "controls/month_grid.h"

namespace controls {
namespace {

TEST(CalendarDate, SerialRoundTripsAndKnowsWeekdays) {
    struct Case {
        Day day;
        int weekday; // 0 Sunday
    } cases[] = {
        {{1601, 1, 1}, 1}, {{2000, 2, 29}, 2}, {{2003, 1, 31}, 5}, {{2004, 2, 29}, 0}, {{2100, 3, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.year << "-" << c.day.month << "-" << c.day.day);
        EXPECT_EQ(dayOfWeek(c.day), c.weekday);
        EXPECT_EQ(dayFromSerial(daySerial(c.day)), c.day);
    }
    EXPECT_EQ(daySerial({1601, 1, 1}), 0);
}

TEST(CalendarDate, MonthStepsClampToTheLastDay) {
    EXPECT_EQ(addMonths({2003, 1, 31}, 1), (Day{2003, 2, 28}));
    EXPECT_EQ(addMonths({2004, 1, 31}, 1), (Day{2004, 2, 29}));
    EXPECT_EQ(addMonths({2003, 12, 15}, 1), (Day{2004, 1, 15}));
    EXPECT_EQ(addMonths({2003, 1, 15}, -1), (Day{2002, 12, 15}));
    EXPECT_EQ(addMonths({2003, 3, 31}, -13), (Day{2002, 2, 28}));
}

TEST(CalendarDate, IsoWeeksAtYearEdges) {
    struct Case {
        Day day;
        int week;
    } cases[] = {
        {{2003, 12, 29}, 1}, // Monday of the week holding 1 January 2004 (a Thursday)
        {{2005, 1, 2}, 53},  // Sunday closing 2004's week 53
        {{2005, 1, 3}, 1},   // the Monday after
        {{2008, 12, 29}, 1}, // 2009 begins on Thursday
        {{2010, 1, 3}, 53},  // 2009 has 53 weeks
        {{2003, 6, 15}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day.year << "-" << c.day.month << "-" << c.day.day);
        EXPECT_EQ(isoWeek(c.day), c.week);
    }
}

TEST(MonthGrid, ARowShowsTheIsoWeekOfMostOfItsDays) {
    struct Case {
        int year, month, firstDayOfWeek, row, week;
    } cases[] = {
        {2024, 3, 6, 1, 10}, // Sunday 3 March 2024 starts the row; Monday 4 March opens ISO week 10
        {2024, 3, 0, 1, 10}, // the same week from Monday
        {2004, 1, 6, 0, 1},  // Sunday 28 December 2003: its Monday to Saturday are week 1 of 2004
        {2010, 1, 5, 0, 53}, // from Saturday 26 December 2009: Monday to Friday are 2009's week 53
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " from " << c.firstDayOfWeek);
        EXPECT_EQ(MonthGrid::of(c.year, c.month, c.firstDayOfWeek).weekNumberOf(c.row), c.week);
    }
}

TEST(MonthGrid, FirstCellFollowsTheFirstDayOfWeek) {
    struct Case {
        int year, month, firstDayOfWeek; // 0 Monday .. 6 Sunday
        Day first;
        int leading;
    } cases[] = {
        {2003, 10, 6, {2003, 9, 28}, 3}, // October 2003 starts on Wednesday; weeks from Sunday
        {2003, 10, 0, {2003, 9, 29}, 2}, // weeks from Monday
        {2003, 6, 6, {2003, 5, 25}, 7},  // June 2003 starts on Sunday: a whole leading week
        {2003, 9, 0, {2003, 8, 25}, 7},  // September 2003 starts on Monday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << " from " << c.firstDayOfWeek);
        const MonthGrid grid = MonthGrid::of(c.year, c.month, c.firstDayOfWeek);
        EXPECT_EQ(grid.first, c.first);
        EXPECT_EQ(grid.leading, c.leading);
        EXPECT_EQ(grid.monthOffsetAt(c.leading - 1), -1);
        EXPECT_EQ(grid.dayAt(c.leading), (Day{c.year, c.month, 1}));
        EXPECT_EQ(grid.monthOffsetAt(c.leading + grid.monthDays), 1);
    }
}

TEST(MonthGrid, TrailingDaysAlwaysShowTheNextMonth) {
    for (int month = 1; month <= 12; ++month) {
        for (int firstDay = 0; firstDay < 7; ++firstDay) {
            const MonthGrid grid = MonthGrid::of(2004, month, firstDay);
            EXPECT_EQ(grid.monthOffsetAt(41), 1) << month << " " << firstDay;
        }
    }
}

// Tahoma 8 point: 13 pixels high, "00" 12 pixels wide.
const MonthMetrics kTahoma8{13, 12};

TEST(MonthLayout, TitleRowIsTheDateBarsHeightAndTheDropDownHoldsAMonth) {
    const MonthLayout plain(kTahoma8, false, false, 168);
    EXPECT_EQ(plain.title().bottom, 25);
    EXPECT_LE(plain.minimumSize().cy, 136);

    // The drop-down calendar is 168 x 153 with a one-pixel border, and shows the today line.
    for (bool weeks : {false, true}) {
        const MonthLayout dropDown(kTahoma8, weeks, true, 166);
        const SIZE size = dropDown.minimumSize();
        EXPECT_LE(size.cx, 166) << weeks;
        EXPECT_LE(size.cy, 151) << weeks;
        EXPECT_LE(dropDown.todayLine().bottom, 151);
        EXPECT_GE(dropDown.gridLeft(), 0);
        EXPECT_LE(dropDown.gridRight(), 166);
    }
    EXPECT_GT(MonthLayout(kTahoma8, true, false, 0).minimumSize().cx, plain.minimumSize().cx);
}

TEST(MonthLayout, HitTestFindsEachPart) {
    const MonthLayout layout(kTahoma8, true, true, 166);
    auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    EXPECT_EQ(layout.hitTest(centre(layout.prevButton())).part, MonthPart::PrevButton);
    EXPECT_EQ(layout.hitTest(centre(layout.nextButton())).part, MonthPart::NextButton);
    EXPECT_EQ(layout.hitTest({83, 12}).part, MonthPart::Title);
    EXPECT_EQ(layout.hitTest(centre(layout.header())).part, MonthPart::Header);
    EXPECT_EQ(layout.hitTest(centre(layout.weekNumber(2))).part, MonthPart::WeekNumber);
    EXPECT_EQ(layout.hitTest(centre(layout.todayLine())).part, MonthPart::Today);
    for (int cell : {0, 6, 20, 35, 41}) {
        const MonthHit hit = layout.hitTest(centre(layout.cell(cell)));
        EXPECT_EQ(hit.part, MonthPart::Day);
        EXPECT_EQ(hit.cell, cell);
    }
    // Cells tile without gaps or overlap: the last pixel of one cell is not the next one's.
    const RECT first = layout.cell(0);
    EXPECT_EQ(layout.hitTest({first.right - 1, first.top}).cell, 0);
    EXPECT_EQ(layout.hitTest({first.right, first.top}).cell, 1);
    EXPECT_EQ(layout.hitTest({1, 140}).part, MonthPart::Nowhere);
}

} // namespace
} // namespace controls
