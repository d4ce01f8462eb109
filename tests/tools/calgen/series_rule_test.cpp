// calgen expands its own rules (so that EXDATE and RECURRENCE-ID name real occurrences) and works
// out zone offsets (for UNTIL in UTC and for skipping times the spring change leaves out). Both
// are checked against dates and offsets worked out with Python's dateutil and zoneinfo.
#include <gtest/gtest.h>

#include <vector>

#include "calendar_generator.h"
#include "time_zones.h"

namespace {

using calgen::Day;
using calgen::LocalTime;
using calgen::SeriesRule;
using Frequency = SeriesRule::Frequency;

// Keeps the table rows short. The month counts from 1, so day(2025, 6, 30) is the last of June.
Day day(int year, unsigned month, unsigned dayOfMonth) {
    return calgen::makeDay(year, month, dayOfMonth);
}

// Looks a zone up by its exact name. An unknown name fails the running test but does not end it,
// so the first zone is returned to give the caller a valid reference; this needs a list that is
// not empty.
const calgen::TimeZone& zone(const std::string& name) {
    for (const calgen::TimeZone& z : calgen::timeZones())
        if (name == z.name)
            return z;
    // ADD_FAILURE, because FAIL returns without a value and does not compile in a function that
    // returns one.
    ADD_FAILURE() << "no zone " << name;
    return calgen::timeZones().front();
}

// Checks that a rule's written text and its own expansion agree: the same SeriesRule has to
// produce both the RRULE text and the five dates in its row.
TEST(SeriesRule, WritesAndExpandsTheShapesExportsCarry) {
    // One bit per weekday, with Monday the lowest: tu | th | su is 2 + 8 + 64 = 74. weekStart is
    // not such a mask but an index from Monday, so Sunday is 64 here and 6 there.
    const unsigned mo = 1, tu = 2, we = 4, th = 8, fr = 16, su = 64;
    struct Case {
        // A field left out keeps its default and is missing from the text as well: without
        // .interval there is no INTERVAL part.
        SeriesRule rule;
        Day first;
        // Compared as a whole, so the order of the parts counts too.
        const char* text;
        // Begins with the series' own first day. In the second row the week runs from Monday, so 3
        // to 9 March holds the 4th, 6th and 9th; the next week is skipped and the 18th follows.
        std::vector<Day> occurrences; // the first five
    } cases[] = {
        // Every second week from a Tuesday: a week from Sunday leaves the first Sunday out.
        {{.frequency = Frequency::Weekly,
          .interval = 2,
          .weekdays = tu | th | su,
          .weekStart = 6,
          .writeWeekStart = true},
         day(2025, 3, 4),
         "FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=TU,TH,SU",
         {day(2025, 3, 4), day(2025, 3, 6), day(2025, 3, 16), day(2025, 3, 18), day(2025, 3, 20)}},
        {{.frequency = Frequency::Weekly, .interval = 2, .weekdays = tu | th | su},
         day(2025, 3, 4),
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH,SU",
         {day(2025, 3, 4), day(2025, 3, 6), day(2025, 3, 9), day(2025, 3, 18), day(2025, 3, 20)}},
        {{.frequency = Frequency::Weekly, .weekdays = mo | tu | we | th | fr},
         day(2025, 2, 28),
         "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
         {day(2025, 2, 28), day(2025, 3, 3), day(2025, 3, 4), day(2025, 3, 5), day(2025, 3, 6)}},
        {{.frequency = Frequency::Monthly, .weekdays = tu, .position = 2},
         day(2025, 1, 14),
         "FREQ=MONTHLY;BYDAY=2TU",
         {day(2025, 1, 14), day(2025, 2, 11), day(2025, 3, 11), day(2025, 4, 8), day(2025, 5, 13)}},
        {{.frequency = Frequency::Monthly, .interval = 3, .weekdays = fr, .position = -1},
         day(2025, 1, 31),
         "FREQ=MONTHLY;INTERVAL=3;BYDAY=-1FR",
         {day(2025, 1, 31), day(2025, 4, 25), day(2025, 7, 25), day(2025, 10, 31), day(2026, 1, 30)}},
        {{.frequency = Frequency::Monthly, .weekdays = we, .position = -1, .setPosition = true},
         day(2025, 4, 30),
         "FREQ=MONTHLY;BYDAY=WE;BYSETPOS=-1",
         {day(2025, 4, 30), day(2025, 5, 28), day(2025, 6, 25), day(2025, 7, 30), day(2025, 8, 27)}},
        {{.frequency = Frequency::Monthly, .interval = 3, .monthDay = 28},
         day(2025, 1, 28),
         "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=28",
         {day(2025, 1, 28), day(2025, 4, 28), day(2025, 7, 28), day(2025, 10, 28), day(2026, 1, 28)}},
        {{.frequency = Frequency::Yearly, .weekdays = th, .position = 4, .month = 11},
         day(2024, 11, 28),
         "FREQ=YEARLY;BYDAY=4TH;BYMONTH=11",
         {day(2024, 11, 28), day(2025, 11, 27), day(2026, 11, 26), day(2027, 11, 25), day(2028, 11, 23)}},
        // A birthday on the leap day comes back in leap years only.
        {{.frequency = Frequency::Yearly},
         day(2024, 2, 29),
         "FREQ=YEARLY",
         {day(2024, 2, 29), day(2028, 2, 29), day(2032, 2, 29), day(2036, 2, 29), day(2040, 2, 29)}},
        {{.frequency = Frequency::Yearly, .monthDay = 16, .month = 6},
         day(2025, 6, 16),
         "FREQ=YEARLY;BYMONTHDAY=16;BYMONTH=6",
         {day(2025, 6, 16), day(2026, 6, 16), day(2027, 6, 16), day(2028, 6, 16), day(2029, 6, 16)}},
        {{.frequency = Frequency::Daily, .interval = 2},
         day(2025, 2, 27),
         "FREQ=DAILY;INTERVAL=2",
         {day(2025, 2, 27), day(2025, 3, 1), day(2025, 3, 3), day(2025, 3, 5), day(2025, 3, 7)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rule.text(), c.text);
        // The last day lies far past the rows' dates, the latest being in 2040, so the count of
        // five is what ends the expansion.
        EXPECT_EQ(c.rule.occurrences(c.first, 5, day(2100, 12, 31)), c.occurrences) << c.text;
    }
    // The end: COUNT and UNTIL (inclusive) both stop it.
    const SeriesRule daily{.frequency = Frequency::Daily};
    // A count of 0 means no limit: the 1st, 2nd and 3rd are returned, and the last day stops it.
    EXPECT_EQ(daily.occurrences(day(2025, 1, 1), 0, day(2025, 1, 3)).size(), 3u);
    // Here the count is reached first, after the 2nd.
    EXPECT_EQ(daily.occurrences(day(2025, 1, 1), 2, day(2025, 1, 3)).size(), 2u);
}

// Most rows come in pairs, one shortly before a zone's change and one after it, so a rule that
// switches on the wrong day or in the wrong direction fails. Kolkata and Tokyo have one row each.
TEST(TimeZones, OffsetsAroundEachZonesChanges) {
    struct Case {
        const char* zone;
        // Day and minutes after midnight: 1 * 60 + 59 is 01:59. In autumn New York repeats the
        // hour from 01:00, so its rows use 00:59 and 02:00 and stay clear of times that occur
        // twice.
        LocalTime at;
        // Minutes to add to UTC to get local time, negative west of Greenwich: -300 is five hours
        // behind.
        int offset;
    } cases[] = {
        {"Europe/Berlin", {day(2025, 3, 30), 1 * 60 + 59}, 60},
        {"Europe/Berlin", {day(2025, 3, 30), 3 * 60}, 120},
        {"Europe/Berlin", {day(2025, 10, 26), 1 * 60 + 59}, 120},
        {"Europe/Berlin", {day(2025, 10, 26), 3 * 60}, 60},
        {"America/New_York", {day(2025, 3, 9), 1 * 60 + 59}, -300},
        {"America/New_York", {day(2025, 3, 9), 3 * 60}, -240},
        {"America/New_York", {day(2025, 11, 2), 59}, -240},
        {"America/New_York", {day(2025, 11, 2), 2 * 60}, -300},
        {"Australia/Sydney", {day(2025, 4, 6), 1 * 60 + 59}, 660},
        {"Australia/Sydney", {day(2025, 4, 6), 3 * 60}, 600},
        {"Australia/Sydney", {day(2025, 10, 5), 1 * 60 + 59}, 600},
        {"Australia/Sydney", {day(2025, 10, 5), 3 * 60}, 660},
        {"Asia/Kolkata", {day(2025, 6, 16), 9 * 60}, 330},
        {"Asia/Tokyo", {day(2025, 6, 16), 9 * 60}, 540},
        {"Europe/London", {day(2025, 3, 30), 59}, 0},
        {"Europe/London", {day(2025, 3, 30), 2 * 60}, 60},
        {"America/Los_Angeles", {day(2025, 7, 1), 9 * 60}, -420},
        {"America/Los_Angeles", {day(2025, 12, 1), 9 * 60}, -480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calgen::utcOffset(zone(c.zone), c.at), c.offset)
            << c.zone << " " << calgen::dateTimeText(c.at);

    // A zoned series' UNTIL is the end of its last day in UTC, a day later west of Greenwich.
    const LocalTime lastMinute{day(2025, 6, 30), 23 * 60 + 59};
    // The last argument is the seconds. Berlin is at +120 in June, so 23:59:59 becomes 21:59:59.
    EXPECT_EQ(calgen::utcValue(zone("Europe/Berlin"), lastMinute, 59), "20250630T215959Z");
    // January is summer in Sydney, so 660 minutes come off and 23:59:59 becomes 12:59:59.
    EXPECT_EQ(calgen::utcValue(zone("Australia/Sydney"), {day(2025, 1, 31), 23 * 60 + 59}, 59),
              "20250131T125959Z");
    // Five hours are added, which carries the day, the month and the year over.
    EXPECT_EQ(calgen::utcValue(zone("America/New_York"), {day(2025, 12, 31), 23 * 60 + 59}, 59),
              "20260101T045959Z");

    // 02:30 on the spring change does not exist in Berlin; 02:30 of the autumn one does.
    const calgen::Placement berlin{calgen::TimeForm::Zoned, &zone("Europe/Berlin")};
    // 150 minutes is 02:30. The missing time moves on by the hour that was left out, to 03:30.
    EXPECT_EQ(calgen::dateTimeText(calgen::existingTime(berlin, {day(2025, 3, 30), 150})), "20250330T033000");
    // This 02:30 happens twice, which is no reason to move it.
    EXPECT_EQ(calgen::dateTimeText(calgen::existingTime(berlin, {day(2025, 10, 26), 150})),
              "20251026T023000");
}

} // namespace
