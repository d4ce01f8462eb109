// When reminders fire, in the real program headless: a series reminds once per occurrence, not for
// a deleted one, and a changed occurrence at its own lead; what came due while the program was not
// running shows at the next start in one bubble, without what is older than a day, and what fired
// once never fires again.
#include <gtest/gtest.h>

#include <filesystem>

#include "reminder_run.h"

namespace {

using namespace reminders;
using Entries = std::vector<std::string>;

class ReminderSchedule : public ReminderRun, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(program())) << "build the daywarden target first: " << program();
    }
};

TEST_F(ReminderSchedule, ASeriesRemindsForEachOccurrenceWithItsExceptionsOwnReminderAndNotForADeletedOne) {
    import("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
           "BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Daily\r\nLOCATION:Hall\r\n"
           "DTSTART:20261221T090000\r\nDTEND:20261221T093000\r\nRRULE:FREQ=DAILY;COUNT=4\r\n"
           "EXDATE:20261222T090000\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:daily\r\nRECURRENCE-ID:20261223T090000\r\nSUMMARY:Daily, later\r\n"
           "DTSTART:20261223T093000\r\nDTEND:20261223T100000\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n");
    auto result = run("2026-12-21T08:00",
                      {"clock 2026-12-21T08:45", "dump first.txt", kDismissOneWithLocation,
                       "clock 2026-12-22T08:45", "dump deleted.txt", "clock 2026-12-23T08:59",
                       "dump changedEarly.txt", "clock 2026-12-23T09:00", "dump changed.txt", kDismissOne,
                       "clock 2026-12-24T08:44", "dump lastEarly.txt", "clock 2026-12-24T08:45",
                       "dump last.txt", kDismissOneWithLocation, "clock 2026-12-25T08:45", "dump over.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(bubbleEntries(dump("first.txt")), Entries{"Daily|9:00 AM - 9:30 AM|Hall"}) << dump("first.txt");
    EXPECT_EQ(bubbleEntries(dump("deleted.txt")), Entries{}) << "the deleted occurrence\n"
                                                             << dump("deleted.txt");
    EXPECT_EQ(bubbleEntries(dump("changedEarly.txt")), Entries{})
        << "the series' lead does not hold for the moved occurrence\n"
        << dump("changedEarly.txt");
    EXPECT_EQ(bubbleEntries(dump("changed.txt")), Entries{"Daily, later|9:30 AM - 10:00 AM|"})
        << "thirty minutes before its own start\n"
        << dump("changed.txt");
    EXPECT_EQ(bubbleEntries(dump("lastEarly.txt")), Entries{}) << dump("lastEarly.txt");
    EXPECT_EQ(bubbleEntries(dump("last.txt")), Entries{"Daily|9:00 AM - 9:30 AM|Hall"}) << dump("last.txt");
    EXPECT_EQ(bubbleEntries(dump("over.txt")), Entries{}) << "the series has ended\n" << dump("over.txt");
}

TEST_F(ReminderSchedule, WhatCameDueWhileNothingRanShowsAtTheNextStartInOneBubbleAndOnlyOnce) {
    device({"add", "appointment", "Two days ago", "--start", "2026-12-20T14:00", "--minutes", "30",
            "--reminder", "15"});
    device({"add", "appointment", "Yesterday", "--start", "2026-12-21T10:00", "--minutes", "30", "--reminder",
            "15"});
    device({"add", "appointment", "Early", "--start", "2026-12-22T09:00", "--minutes", "30", "--reminder",
            "15"});
    device(
        {"add", "appointment", "Late", "--start", "2026-12-22T10:00", "--minutes", "30", "--reminder", "15"});
    device({"add", "appointment", "To come", "--start", "2026-12-22T13:00", "--minutes", "30", "--reminder",
            "15"});

    // A device's first start has missed nothing, however much lies behind it.
    ASSERT_EQ(run("2026-12-21T09:00", {"dump fresh.txt"}).exitCode, 0);
    EXPECT_EQ(bubbleEntries(dump("fresh.txt")), Entries{}) << dump("fresh.txt");
    EXPECT_EQ(beeps(dump("fresh.txt")), 0);

    // Closed at 9:00 on the 21st, started again at noon the next day: the reminder of 9:45 on the
    // 21st is more than a day old and dropped; the two of this morning are missed.
    ASSERT_EQ(run("2026-12-22T12:00", {"dump missed.txt"}).exitCode, 0);
    std::string missed = dump("missed.txt");
    EXPECT_EQ(bubbleEntries(missed), (Entries{"Early|9:00 AM - 9:30 AM|", "Late|10:00 AM - 10:30 AM|"}))
        << missed;
    EXPECT_EQ(beeps(missed), 1) << "one sound for the missed ones";

    // They fired: the next start shows nothing again, and what is still to come fires at its time.
    ASSERT_EQ(
        run("2026-12-22T12:00", {"dump again.txt", "clock 2026-12-22T12:45", "dump coming.txt"}).exitCode, 0);
    EXPECT_EQ(bubbleEntries(dump("again.txt")), Entries{}) << dump("again.txt");
    EXPECT_EQ(bubbleEntries(dump("coming.txt")), Entries{"To come|1:00 PM - 1:30 PM|"}) << dump("coming.txt");
}

} // namespace
