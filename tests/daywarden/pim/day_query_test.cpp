/*
 * Checks what a query for one day returns from a store filled by each test: the entry texts, their
 * order, times, flags and ids, and the quick question whether a day has appointments at all. Items
 * are placed by day offset, with day(0) as the 13th, and the same offsets are queried. Single
 * appointments come first, then all-day events, then series with deleted and changed occurrences,
 * and last the category filter, which must affect both the entries and the busy-day answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dates.h"
#include "pim/bstr.h"
#include "pim_store.h"

namespace {

using Texts = std::vector<std::u16string>;

class DayQueryTest : public PimStoreTest {};

TEST_F(DayQueryTest, TimedAppointmentsShowTheirTimesOnEachDayTheyTouch) {
    struct Case {
        SYSTEMTIME start;
        LONG minutes;
        int shownOn; // day offset queried
        const char16_t* text;
    };
    // "M-day" replaces the start or end that falls outside the queried day. From 20:00 the day
    // before, 15 hours end at 11:00 today, so today shows M-day-11:00A; 36 hours end at 8:00
    // tomorrow, so today shows M-day on both sides. An appointment of no length shows a single
    // time.
    const Case cases[] = {
        {day(0, 9), 90, 0, u"9:00A-10:30A Meeting"},
        {day(-1, 20), 15 * 60, 0, u"M-day-11:00A Meeting"},
        {day(-1, 20), 15 * 60, -1, u"8:00P-M-day Meeting"},
        {day(-1, 20), 36 * 60, 0, u"M-day-M-day Meeting"},
        {day(0, 22), 4 * 60, 0, u"10:00P-M-day Meeting"},
        {day(0, 22), 4 * 60, 1, u"M-day-2:00A Meeting"},
        // Ending at midnight: a time on its own day, and found on the next day too.
        {day(0, 21), 3 * 60, 0, u"9:00P-12:00A Meeting"},
        {day(0, 21), 3 * 60, 1, u"M-day-12:00A Meeting"},
        {day(0, 9), 0, 0, u"9:00A Meeting"},
    };
    for (const Case& c : cases) {
        const LONG oid = addAppointment({.start = c.start, .minutes = c.minutes});
        EXPECT_EQ(dayTexts(day(c.shownOn)), Texts{c.text}) << "case " << (&c - cases);
        // Each case needs an empty store, or the next query would return this appointment as well.
        ASSERT_TRUE(SUCCEEDED(appointment(oid)->Delete()));
    }
}

TEST_F(DayQueryTest, NothingIsFoundOnTheDaysAroundAnAppointment) {
    // 22:00 plus four hours ends at 2:00 on day 1, so days 0 and 1 are touched and days -1 and 2
    // are not.
    addAppointment({.start = day(0, 22), .minutes = 4 * 60});
    EXPECT_EQ(dayTexts(day(-1)), Texts{});
    EXPECT_EQ(dayTexts(day(2)), Texts{});
    EXPECT_FALSE(session.dayHasAppointments(day(-1)));
    EXPECT_TRUE(session.dayHasAppointments(day(1)));
}

TEST_F(DayQueryTest, EntriesComeInOrderOfStartWithTheirTimesAndFlags) {
    // The later appointment is added first, so the order of the result cannot come from the order
    // of insertion.
    const LONG late = addAppointment({.subject = u"Late",
                                      .start = day(0, 14),
                                      .minutes = 30,
                                      .reminder = true,
                                      .isPrivate = true,
                                      .note = true});
    const LONG early = addAppointment({.subject = u"Early", .start = day(0, 8, 15), .minutes = 0});
    // The query carries 17:45, after both appointments, and still finds them: the date counts, not
    // the time of day.
    const std::vector<AppointmentEntry> entries = queryDay(day(0, 17, 45));
    ASSERT_EQ(entries.size(), 2u);

    const AppointmentEntry& first = entries[0];
    EXPECT_EQ(first.oid, static_cast<DWORD>(early));
    EXPECT_EQ(first.marker, AppointmentEntry::AppointmentIcon);
    EXPECT_FALSE(first.isPrivate || first.hasNote || first.recurring || first.allDay);
    EXPECT_EQ(first.duration, 0);
    EXPECT_EQ(first.start.wHour, 8);
    EXPECT_EQ(first.start.wMinute, 15);
    // The whole structure is compared, so date, weekday and milliseconds must agree too.
    EXPECT_EQ(std::memcmp(&first.start, &first.end, sizeof(SYSTEMTIME)), 0)
        << "a zero-minute end is its start";

    const AppointmentEntry& second = entries[1];
    EXPECT_EQ(second.oid, static_cast<DWORD>(late));
    // A reminder decides the marker; the private and note flags are reported beside it.
    EXPECT_EQ(second.marker, AppointmentEntry::ReminderIcon);
    EXPECT_TRUE(second.isPrivate);
    EXPECT_TRUE(second.hasNote);
    EXPECT_EQ(second.duration, 30);
    EXPECT_EQ(second.end.wHour, 14);
    EXPECT_EQ(second.end.wMinute, 30);
    // 14:00 plus 30 minutes stays on the same day, the 13th.
    EXPECT_EQ(second.end.wDay, 13);
}

TEST_F(DayQueryTest, AnAllDayEventShowsItsSubjectWithoutTimes) {
    addAppointment({.subject = u"Holiday", .start = day(0), .allDay = true});
    addAppointment({.subject = u"Birthday", .start = day(0), .allDay = true, .reminder = true});
    const std::vector<AppointmentEntry> entries = queryDay(day(0));
    ASSERT_EQ(entries.size(), 2u);
    // All-day entries carry cleared times, so code that reads `start` or `end` has to look at
    // `allDay` first.
    const SYSTEMTIME zero{};
    for (const AppointmentEntry& entry : entries) {
        EXPECT_TRUE(entry.allDay);
        EXPECT_EQ(entry.duration, 0);
        EXPECT_EQ(std::memcmp(&entry.start, &zero, sizeof zero), 0);
        EXPECT_EQ(std::memcmp(&entry.end, &zero, sizeof zero), 0);
        // The order of the two events is not asserted, so the expected marker is picked by
        // subject. Without a reminder an all-day event has no icon, whereas a timed appointment
        // gets the appointment icon.
        EXPECT_EQ(entry.marker,
                  entry.text == u"Birthday" ? AppointmentEntry::ReminderIcon : AppointmentEntry::NoIcon)
            << "marker of an all-day event";
    }
    EXPECT_TRUE(session.dayHasAppointments(day(0)));
    EXPECT_EQ(dayTexts(day(1)), Texts{}) << "an all-day event ends at the midnight that begins the next day";
}

TEST_F(DayQueryTest, OccurrencesOfASeriesShowTheirOwnTimesAndTheSeriesOid) {
    // Each occurrence runs from 23:00 to 01:00 the next day: a recurring entry never shows the
    // multi-day marker.
    const LONG series = addAppointment({.start = day(-1, 23), .minutes = 120});
    makeDaily(series, 5);
    const std::vector<AppointmentEntry> entries = queryDay(day(0));
    // Day 0 holds the last hour of the occurrence begun the evening before, on the 12th, and the
    // first hour of its own, on the 13th.
    ASSERT_EQ(entries.size(), 2u);
    for (const AppointmentEntry& entry : entries) {
        EXPECT_EQ(entry.text, u"11:00P-1:00A Meeting");
        EXPECT_TRUE(entry.recurring);
        EXPECT_FALSE(entry.exceptionInstance);
        EXPECT_EQ(entry.oid, static_cast<DWORD>(series));
    }
    EXPECT_EQ(entries[0].start.wDay, 12);
    EXPECT_EQ(entries[1].start.wDay, 13);
}

TEST_F(DayQueryTest, ADeletedOccurrenceYieldsNoEntryAndLeavesItsDayFree) {
    const LONG series = addAppointment({.start = day(-1, 9)});
    makeDaily(series, 3);
    // Deleting goes through the occurrence's own object, so the series and its other days must
    // survive, as the checks on days -1 and 1 show.
    ComPtr<IAppointment> today = occurrence(series, day(0, 9));
    ASSERT_TRUE(today);
    ASSERT_TRUE(SUCCEEDED(today->Delete()));

    EXPECT_EQ(dayTexts(day(0)), Texts{});
    EXPECT_FALSE(session.dayHasAppointments(day(0)));
    EXPECT_EQ(dayTexts(day(-1)), Texts{u"9:00A-10:00A Meeting"});
    EXPECT_TRUE(session.dayHasAppointments(day(1)));
}

TEST_F(DayQueryTest, AChangedOccurrenceShowsTheExceptionUnderTheSeriesOid) {
    const LONG series = addAppointment({.start = day(-1, 9)});
    makeDaily(series, 3);
    ComPtr<IAppointment> today = occurrence(series, day(0, 9));
    ASSERT_TRUE(today);
    Bstr subject(u"Moved");
    today->put_Subject(subject.get());
    today->put_Start(toOleDate(day(0, 15)));
    // The new subject and start are stored by Save(). Only the start is moved, and the expected
    // 3:00P-4:00P shows that the length of one hour is kept.
    ASSERT_TRUE(SUCCEEDED(today->Save()));

    const std::vector<AppointmentEntry> entries = queryDay(day(0));
    // One entry, not two: the exception takes the place of the 9:00 occurrence.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, u"3:00P-4:00P Moved");
    EXPECT_TRUE(entries[0].exceptionInstance);
    EXPECT_TRUE(entries[0].recurring);
    // The entry leads to the series, not to an object of its own; `exceptionInstance` is what sets
    // it apart from the regular occurrences.
    EXPECT_EQ(entries[0].oid, static_cast<DWORD>(series));
    EXPECT_EQ(entries[0].start.wHour, 15);
    EXPECT_TRUE(session.dayHasAppointments(day(0)));
    EXPECT_EQ(dayTexts(day(1)), Texts{u"9:00A-10:00A Meeting"});
}

TEST_F(DayQueryTest, TheAppointmentFilterShowsOnlyItemsOfItsCategories) {
    addAppointment({.subject = u"Work", .start = day(0, 9), .categories = u"Personal, Business"});
    addAppointment({.subject = u"Lower", .start = day(0, 10), .categories = u"business"});
    addAppointment({.subject = u"Plain", .start = day(0, 11)});
    addAppointment({.subject = u"Elsewhere", .start = day(1, 11)});

    EXPECT_EQ(dayTexts(day(0)).size(), 3u) << "an empty filter shows everything";
    // The filter is changed after the items were stored and queried once, so the next query must
    // use the new text. "Personal, Business" matches by its second name, "business" fails by case,
    // and the item without categories is dropped.
    settings.AFilter = u"Business";
    EXPECT_EQ(dayTexts(day(0)), Texts{u"9:00A-10:00A Work"});
    EXPECT_TRUE(session.dayHasAppointments(day(0)));
    EXPECT_FALSE(session.dayHasAppointments(day(1))) << "an item without categories does not make a day busy";
}

} // namespace
