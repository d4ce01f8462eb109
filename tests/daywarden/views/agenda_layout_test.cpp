// The agenda's layout arithmetic and the appointment rows' time colours, as pure functions.
#include <gtest/gtest.h>

#include "pim/appointment_entry.h"
#include "support/temp_device.h"
#include "views/agenda/agenda_layout.h"
#include "views/agenda/appointment_colours.h"

namespace {

// The band takes its rows from the top of the list, and what remains is split between list and
// tasks at two thirds.
TEST(AgendaLayout, BandRowsListAndPaneShareTheClientArea) {
    struct Case {
        int rows;
        int bandHeight; // 0: hidden
        int listTop, listHeight, separator, paneTop;
    };
    // 268 high, small icons 16: rows 17 high; Q = 2 * (268 - y1) / 3 truncated.
    const Case cases[] = {
        {0, 0, 22, 163, 186, 187},  {1, 17, 39, 151, 191, 192},
        {3, 51, 73, 129, 203, 204}, {4, 34, 56, 140, 197, 198}, // four or more: a two-row band that scrolls
        {9, 34, 56, 140, 197, 198},
    };
    // With one row the list starts at 22 + 17 = 39, and Q = 2 * 229 / 3 = 152. The separator
    // stands at 39 + 152 = 191, the list is one pixel shorter than Q, 151, and the tasks begin at
    // 192. With four rows the band stays at 34, so the list starts at 56 and Q is 141.
    for (const Case& c : cases) {
        const AgendaLayout layout = layOutAgenda(RECT{0, 0, 240, 268}, 17, c.rows);
        EXPECT_EQ(layout.bandShown, c.bandHeight > 0) << c.rows;
        EXPECT_EQ(layout.band.bottom - layout.band.top, c.bandHeight) << c.rows;
        EXPECT_EQ(layout.appointments.top, c.listTop) << c.rows;
        EXPECT_EQ(layout.appointments.bottom - layout.appointments.top, c.listHeight) << c.rows;
        EXPECT_EQ(layout.separatorY, c.separator) << c.rows;
        EXPECT_EQ(layout.tasks.top, c.paneTop) << c.rows;
        // The task pane runs to the bottom edge, so it takes up the pixels lost in the division.
        EXPECT_EQ(layout.tasks.bottom, 268) << c.rows;
        EXPECT_EQ(layout.tasks.right, 240) << c.rows;
    }
}

// Both times fall on the same day of March 2004, so the end must not be earlier than the start.
// The default, the 3rd, is the day the first colour test shows.
AppointmentEntry timed(WORD startHour, WORD startMinute, WORD endHour, WORD endMinute, int day = 3) {
    AppointmentEntry e;
    e.start = support::makeTime(2004, 3, static_cast<WORD>(day), startHour, startMinute);
    e.end = support::makeTime(2004, 3, static_cast<WORD>(day), endHour, endMinute);
    return e;
}

// The order of precedence is past, then clash, then in progress. At 9:15 the nine o'clock entry is
// running and also overlaps its neighbour, and the clash wins; at 10:30 it is over and the clash
// no longer counts.
TEST(AppointmentColours, ByTheClockAndTheNeighbours) {
    const SYSTEMTIME shown = support::makeTime(2004, 3, 3);
    const AppointmentEntry nine = timed(9, 0, 10, 0);
    const AppointmentEntry overlapping = timed(9, 30, 11, 0);
    // This entry starts at 10:00, exactly when the other ends. Sharing that one moment is not a
    // clash, from either side.
    const AppointmentEntry touching = timed(10, 0, 11, 0);
    struct Case {
        const char* name;
        const AppointmentEntry* entry;
        const AppointmentEntry* above;
        const AppointmentEntry* below;
        WORD hour, minute;
        TimeColour expected;
    };
    const Case cases[] = {
        {"viewed before", &nine, nullptr, nullptr, 8, 0, TimeColour::Normal},
        {"in progress", &nine, nullptr, nullptr, 9, 30, TimeColour::InProgress},
        {"over", &nine, nullptr, nullptr, 10, 30, TimeColour::Past},
        {"clash below", &nine, nullptr, &overlapping, 8, 0, TimeColour::Clash},
        {"clash above", &overlapping, &nine, nullptr, 8, 0, TimeColour::Clash},
        {"clash beats in progress", &nine, nullptr, &overlapping, 9, 15, TimeColour::Clash},
        {"touching below", &nine, nullptr, &touching, 8, 0, TimeColour::Normal},
        {"touching above", &touching, &nine, nullptr, 8, 0, TimeColour::Normal},
        {"a past clash stays grey", &nine, nullptr, &overlapping, 10, 30, TimeColour::Past},
    };
    for (const Case& c : cases) {
        // The clock is set on the shown day itself, so the hour and minute alone decide between
        // the colours.
        const SYSTEMTIME now = support::makeTime(2004, 3, 3, c.hour, c.minute);
        EXPECT_EQ(timeColour(*c.entry, c.above, c.below, now, shown), c.expected) << c.name;
    }
}

TEST(AppointmentColours, AnOccurrenceIsTimedOnTheShownDayNotItsSeriesStart) {
    AppointmentEntry daily = timed(9, 0, 10, 0, 1); // the series began on 1 March
    daily.recurring = true;
    const SYSTEMTIME now = support::makeTime(2004, 3, 3, 10, 30);
    // The entry's own date is 1 March, but on the shown 2 March it ends at 10:00, before the
    // clock's 3 March 10:30. Shown on 4 March it still lies ahead and is normal.
    EXPECT_EQ(timeColour(daily, nullptr, nullptr, now, support::makeTime(2004, 3, 2)), TimeColour::Past);
    EXPECT_EQ(timeColour(daily, nullptr, nullptr, now, support::makeTime(2004, 3, 4)), TimeColour::Normal);

    // The neighbour above is compared with the occurrence's times on the day, not 1 March's.
    const AppointmentEntry above = timed(8, 30, 9, 30, 4);
    const SYSTEMTIME early = support::makeTime(2004, 3, 3, 8, 0);
    // On 4 March the occurrence runs from 9:00 to 10:00 and the one above from 8:30 to 9:30, so
    // they overlap by half an hour. With the series' start date they would be three days apart and
    // would not clash.
    EXPECT_EQ(timeColour(daily, &above, nullptr, early, support::makeTime(2004, 3, 4)), TimeColour::Clash);

    AppointmentEntry exception = daily; // a changed occurrence carries its own date
    exception.exceptionInstance = true;
    // The shown day is 4 March, yet the result is past, because the entry's own end on 1 March is
    // used. The same entry without the exception mark was normal on that day.
    EXPECT_EQ(timeColour(exception, nullptr, nullptr, now, support::makeTime(2004, 3, 4)), TimeColour::Past);
}

} // namespace
