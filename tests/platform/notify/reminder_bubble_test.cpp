// The reminder bubble in the real program, headless with a frozen clock moved by the script: it
// comes when the clock passes a reminder's time, over the calendar, with its sound; "Dismiss" ends
// it for good, "Snooze" brings it back after the chosen time.
#include <gtest/gtest.h>

#include <filesystem>

#include "gdi/png_codec.h"
#include "reminder_run.h"

namespace {

using reminders::bubbleEntries;
using Entries = std::vector<std::string>;
using namespace reminders;

// Joins the helpers that run the program to a gtest fixture. The fatal assertion in SetUp keeps a
// test from running against a program that isn't there.
class ReminderBubble : public reminders::ReminderRun, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(program())) << "build the daywarden target first: " << program();
    }
};

// Two reminders fall due together at 8:45, 15 minutes before 9:00, while lunch's is not due until
// 11:50. The run steps from 8:44 to 8:45 to catch the exact minute.
TEST_F(ReminderBubble, ComesWhenTheClockPassesTheReminderWithEveryOneDueListedOnce) {
    device({"add", "appointment", "Team meeting", "--start", "2026-12-22T09:00", "--minutes", "60",
            "--location", "Room 4", "--reminder", "15"});
    device({"add", "appointment", "Standup", "--start", "2026-12-22T09:00", "--minutes", "15", "--reminder",
            "15"});
    device({"add", "appointment", "Lunch", "--start", "2026-12-22T12:00", "--minutes", "60", "--reminder",
            "10"});
    // A new item of the store reminds by default; an imported one without an alarm does not.
    import("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:quiet\r\nSUMMARY:No reminder\r\n"
           "DTSTART:20261222T085000\r\nDTEND:20261222T092000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    auto result = run("2026-12-22T08:00", {"clock 2026-12-22T08:44", "dump before.txt",
                                           "clock 2026-12-22T08:45", "dump due.txt", "shot due.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    EXPECT_EQ(bubbleEntries(dump("before.txt")), Entries{}) << dump("before.txt");
    // The 0 has to be printed in the dump: beeps() gives -1 when it finds no count, so a broken
    // dump can't pass for silence.
    EXPECT_EQ(reminders::beeps(dump("before.txt")), 0);
    std::string due = dump("due.txt");
    // Lunch and the imported event must be missing. An item without a location keeps its last bar,
    // with nothing after it.
    EXPECT_EQ(bubbleEntries(due),
              (Entries{"Team meeting|9:00 AM - 10:00 AM|Room 4", "Standup|9:00 AM - 9:15 AM|"}))
        << due;
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix: the bubble has to be the first window in the dump.
    EXPECT_EQ(due.rfind("Reminder id=0 text=\"Reminders\" rect=(4,30)-(236,165) visible focused\n", 0), 0u)
        << "the bubble is the foreground window, in front of the calendar\n"
        << due;
    EXPECT_NE(due.find("\nDAYWARDEN id=0"), std::string::npos) << "the calendar stays open under it";
    EXPECT_EQ(reminders::beeps(due), 1) << "the reminder sound, once for the two";

    // The points follow from the rectangle (4,30)-(236,165): y 38 is just under its top, x 4 is
    // its leftmost column, and y 250 lies below its bottom.
    auto shot = gdi::readPng(file("due.png"));
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->pixel(200, 38), 0x000080u) << "the bubble's caption band";
    EXPECT_EQ(shot->pixel(200, 75), 0xFFFFE1u) << "the bubble's face";
    EXPECT_EQ(shot->pixel(4, 100), 0x000000u) << "its border";
    EXPECT_EQ(shot->pixel(120, 250), 0xFFFFFFu) << "the calendar below it";
}

// One reminder through its whole life: due at 9:45, snoozed for five minutes to 9:50, then for ten
// to 10:00, then dismissed. Each return is checked a minute early as well as on time.
TEST_F(ReminderBubble, DismissEndsItAndSnoozeBringsItBackAfterTheChosenTime) {
    device({"add", "appointment", "Dentist", "--start", "2026-12-22T10:00", "--minutes", "30", "--reminder",
            "15"});
    auto result =
        run("2026-12-22T09:00",
            {"clock 2026-12-22T09:45", kSnoozeOne, "dump snoozed.txt", "clock 2026-12-22T09:49",
             "dump early.txt", "clock 2026-12-22T09:50", "dump back.txt",
             // Ten minutes this time: the second choice of the drop-down.
             kSnoozeChoicesOne, "key Down", "key Return", "dump chosen.txt", kSnoozeOne,
             "clock 2026-12-22T09:59", "dump notYet.txt", "clock 2026-12-22T10:00", "dump again.txt",
             kDismissOne, "dump dismissed.txt", "clock 2026-12-22T11:00", "dump later.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Entries dentist{"Dentist|10:00 AM - 10:30 AM|"};
    EXPECT_EQ(bubbleEntries(dump("snoozed.txt")), Entries{}) << dump("snoozed.txt");
    EXPECT_EQ(bubbleEntries(dump("early.txt")), Entries{}) << dump("early.txt");
    EXPECT_EQ(bubbleEntries(dump("back.txt")), dentist) << "five minutes after the snooze\n"
                                                        << dump("back.txt");
    // Looked at before the second snooze, so a drop-down that did not take the keys is told apart
    // from a snooze of the wrong length.
    EXPECT_NE(dump("chosen.txt").find("selection \"10 minutes\"\n"), std::string::npos) << dump("chosen.txt");
    EXPECT_EQ(bubbleEntries(dump("notYet.txt")), Entries{}) << dump("notYet.txt");
    EXPECT_EQ(bubbleEntries(dump("again.txt")), dentist) << "ten minutes after the second\n"
                                                         << dump("again.txt");
    EXPECT_EQ(bubbleEntries(dump("dismissed.txt")), Entries{}) << dump("dismissed.txt");
    EXPECT_EQ(dump("dismissed.txt").find("Reminder id="), std::string::npos) << "the bubble is gone";
    EXPECT_EQ(
        dump("dismissed.txt").rfind("DAYWARDEN id=0 text=\"Daywarden\" rect=(0,26)-(240,294) visible", 0), 0u)
        << "the calendar is in front again\n"
        << dump("dismissed.txt");
    EXPECT_EQ(bubbleEntries(dump("later.txt")), Entries{}) << "a dismissed reminder never comes back";
    // The count runs over the whole script, so the last dump holds the sounds of 9:45, 9:50 and
    // 10:00 together, and none for 11:00.
    EXPECT_EQ(reminders::beeps(dump("later.txt")), 3) << "one sound each time it came";
}

// Both reminders are due at 9:45, and the tap lands on the first subject. Opening the item uses up
// its reminder even though the editor is then cancelled; the other one must survive.
TEST_F(ReminderBubble, TappingASubjectOpensItsItemAndTheOtherRemindersComeBackAfterTheEditor) {
    device({"add", "appointment", "Team meeting", "--start", "2026-12-22T10:00", "--minutes", "60",
            "--location", "Room 4", "--reminder", "15"});
    device({"add", "appointment", "Call the garage", "--start", "2026-12-22T10:00", "--minutes", "15",
            "--reminder", "15"});
    auto result = run("2026-12-22T09:00", {"clock 2026-12-22T09:45", "tap 60 60", "dump editing.txt",
                                           "tap 20 307", // the editor's Cancel
                                           "dump after.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string editing = dump("editing.txt");
    EXPECT_NE(editing.find("EDIT id=1001 text=\"Team meeting\""), std::string::npos)
        << "the item's editor is open\n"
        << editing;
    // The title in the singular and the bottom edge at 117 show that the bubble was already laid
    // out for one entry while hidden.
    EXPECT_NE(editing.find("Reminder id=0 text=\"Reminder\" rect=(4,30)-(236,117) hidden"), std::string::npos)
        << "the bubble, down to the other reminder, waits behind the editor\n"
        << editing;
    std::string after = dump("after.txt");
    EXPECT_EQ(bubbleEntries(after), Entries{"Call the garage|10:00 AM - 10:15 AM|"}) << after;
    // The same rectangle as behind the editor, now visible and first in the dump, so the bubble is
    // in front again.
    EXPECT_EQ(after.rfind("Reminder id=0 text=\"Reminder\" rect=(4,30)-(236,117) visible", 0), 0u) << after;
}

} // namespace
