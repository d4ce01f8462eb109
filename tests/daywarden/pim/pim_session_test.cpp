/*
 * Runs the session's move, delete, task and beam operations on a real store and reads the store
 * back to see what changed. Tests add items through the fixture, pass their oids to the session
 * and compare the day's texts, the task entries or the existence of the oid. Series are made by
 * adding one appointment and turning it into a daily one, so a single oid stands for several days.
 * The last tests cover failure: oids that name nothing, an oid of the wrong kind, and a session
 * that was not opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dates.h"
#include "pim_store.h"
#include "support/files.h"

namespace {

using Texts = std::vector<std::u16string>;

class PimSessionTest : public PimStoreTest {};

// The series covers days -1 to 1. Moving by 90 minutes through the entry of day 1 takes 9:00 to
// 10:30 on all three days, because the entry's oid names the series and not the one occurrence.
TEST_F(PimSessionTest, MovingAnOccurrenceMovesTheWholeSeries) {
    const LONG series = addAppointment({.start = day(-1, 9)});
    makeDaily(series, 3);
    // The entry shown on day 1 carries the series' oid.
    const std::vector<AppointmentEntry> shown = queryDay(day(1));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(session.moveAppointment(shown[0].oid, 90));
    for (int offset : {-1, 0, 1})
        EXPECT_EQ(dayTexts(day(offset)), Texts{u"10:30A-11:30A Meeting"}) << "day " << offset;
}

// The start goes from 23:00 to 0:00 of the next day and the end from 23:30 to 0:30. Both must
// carry into the new date, so day 0 ends up empty.
TEST_F(PimSessionTest, MovingAcrossMidnightKeepsTheDuration) {
    const LONG oid = addAppointment({.start = day(0, 23), .minutes = 30});
    ASSERT_TRUE(session.moveAppointment(oid, 60));
    EXPECT_EQ(dayTexts(day(0)), Texts{});
    EXPECT_EQ(dayTexts(day(1)), Texts{u"12:00A-12:30A Meeting"});
}

TEST_F(PimSessionTest, DeletingOneOccurrenceKeepsTheSeries) {
    const LONG series = addAppointment({.start = day(-1, 9, 30)});
    makeDaily(series, 3);
    // The day as a view holds it, with some other time of day: the series' start time is used.
    SYSTEMTIME shownOn = day(0, 17, 45);
    // The date is passed by reference and comes back changed: 17:45 becomes the series' 9:30,
    // while the day picks the occurrence to delete.
    ASSERT_TRUE(session.deleteAppointment(series, DeleteOccurrence, shownOn));
    EXPECT_EQ(shownOn.wHour, 9);
    EXPECT_EQ(shownOn.wMinute, 30);
    EXPECT_TRUE(exists(series));
    EXPECT_EQ(dayTexts(day(0)), Texts{});
    EXPECT_EQ(dayTexts(day(-1)), Texts{u"9:30A-10:30A Meeting"});
    EXPECT_EQ(dayTexts(day(1)), Texts{u"9:30A-10:30A Meeting"});
}

// The series covers days 0 and 1, so day -1 lies just before its first occurrence. The call must
// report failure and leave both occurrences in place.
TEST_F(PimSessionTest, DeletingAnOccurrenceOnADayWithoutOneDeletesNothing) {
    const LONG series = addAppointment({.start = day(0, 9)});
    makeDaily(series, 2);
    SYSTEMTIME before = day(-1);
    EXPECT_FALSE(session.deleteAppointment(series, DeleteOccurrence, before));
    EXPECT_EQ(dayTexts(day(0)).size(), 1u);
    EXPECT_EQ(dayTexts(day(1)).size(), 1u);
}

TEST_F(PimSessionTest, DeletingTheWholeItemRemovesTheSeries) {
    const LONG series = addAppointment({.start = day(0, 9)});
    makeDaily(series, 3);
    SYSTEMTIME date = day(1);
    // Day 1 is not the day the series starts on. With this scope the whole series goes, whichever
    // of its days is passed.
    ASSERT_TRUE(session.deleteAppointment(series, DeleteWholeItem, date));
    EXPECT_FALSE(exists(series));
    EXPECT_EQ(dayTexts(day(1)), Texts{});
}

TEST_F(PimSessionTest, AnUnknownDeleteScopeDoesNothingAndSucceeds) {
    const LONG oid = addAppointment({.start = day(0, 9)});
    SYSTEMTIME date = day(0);
    // The scope 2 is neither DeleteOccurrence nor DeleteWholeItem. A true result therefore does
    // not prove that something was deleted.
    EXPECT_TRUE(session.deleteAppointment(oid, 2, date));
    EXPECT_TRUE(exists(oid));
}

TEST_F(PimSessionTest, TaskOperationsChangeTheStore) {
    ASSERT_TRUE(session.createTask(u"Buy milk", olImportanceHigh));
    // Clearing the options keeps the task's dates from deciding whether the queries below list it.
    settings.TaskOptions = 0;
    std::vector<TaskEntry> tasks = queryTasks(wholeDay(0));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].subject, u"Buy milk");
    // The entry's priority runs from 0 for low to 2 for high.
    EXPECT_EQ(tasks[0].priority, 2);
    const DWORD oid = tasks[0].oid;

    // The next query still expects the task, so this test depends on ShowCompleted being set in
    // the fixture's settings.
    ASSERT_TRUE(session.setTaskComplete(oid, true));
    ASSERT_TRUE(session.setTaskImportance(oid, olImportanceLow));
    tasks = queryTasks(wholeDay(0));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_TRUE(tasks[0].completed);
    EXPECT_EQ(tasks[0].priority, 0);
    ASSERT_TRUE(session.setTaskComplete(oid, false));
    EXPECT_FALSE(queryTasks(wholeDay(0))[0].completed);

    ASSERT_TRUE(session.deleteTask(oid));
    EXPECT_FALSE(exists(static_cast<LONG>(oid)));
}

// A beamed item is a vCalendar file in the device's outbox, named after its subject; the item stays
// in the store.
TEST_F(PimSessionTest, BeamingSendsTheItem) {
    const LONG appointmentOid = addAppointment({.subject = u"Dentist", .start = day(0, 9), .minutes = 45});
    const LONG taskOid = addTask({.subject = u"Call Bob", .due = day(1)});
    ASSERT_TRUE(session.beamAppointment(appointmentOid));
    ASSERT_TRUE(session.beamTask(taskOid));

    // \Windows\Outbox of the device's file system.
    const std::filesystem::path outbox = device.path() / "fs" / "Windows" / "Outbox";
    // Iterating over a missing directory would throw, so the test stops here first.
    ASSERT_TRUE(std::filesystem::is_directory(outbox));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"Call Bob.vcs", "Dentist.vcs"}));

    const std::string appointment = support::readFile(outbox / "Dentist.vcs");
    // The end is worked out from the start and the length: 9:00 plus 45 minutes gives 094500. The
    // line ends are part of the searched text, so a bare line feed would fail.
    for (const char* line : {"BEGIN:VEVENT\r\n", "SUMMARY:Dentist\r\n", "DTSTART:20240313T090000\r\n",
                             "DTEND:20240313T094500\r\n"})
        EXPECT_NE(appointment.find(line), std::string::npos) << line << " in\n" << appointment;
    const std::string task = support::readFile(outbox / "Call Bob.vcs");
    // DUE is searched for without a line end, so the test fixes the date, 14 March, and leaves
    // open what follows it.
    for (const char* line : {"BEGIN:VTODO\r\n", "SUMMARY:Call Bob\r\n", "DUE:20240314"})
        EXPECT_NE(task.find(line), std::string::npos) << line << " in\n" << task;

    EXPECT_TRUE(exists(appointmentOid));
    EXPECT_TRUE(exists(taskOid));
}

TEST_F(PimSessionTest, OperationsOnAMissingItemFail) {
    // The tests take this oid as one that no item in the store has.
    const DWORD missing = 0x7FFF0001;
    SYSTEMTIME date = day(0);
    EXPECT_FALSE(session.moveAppointment(missing, 30));
    EXPECT_FALSE(session.beamAppointment(missing));
    EXPECT_FALSE(session.deleteAppointment(missing, DeleteWholeItem, date));
    EXPECT_FALSE(session.deleteAppointment(missing, DeleteOccurrence, date));
    EXPECT_FALSE(session.setTaskComplete(missing, true));
    EXPECT_FALSE(session.setTaskImportance(missing, olImportanceHigh));
    EXPECT_FALSE(session.beamTask(missing));
    EXPECT_FALSE(session.deleteTask(missing));
    // A task's oid is not an appointment.
    const LONG taskOid = addTask({.subject = u"Call"});
    EXPECT_FALSE(session.moveAppointment(taskOid, 30));
}

TEST_F(PimSessionTest, AClosedSessionTouchesNothing) {
    addAppointment({.start = day(0, 9)});
    const LONG taskOid = addTask({.subject = u"Call"});
    // This session shares the fixture's settings but is not opened here. Its calls must fail and
    // leave the lists passed to them empty.
    PimSession closed(settings);
    EntryList<AppointmentEntry> appointments;
    EntryList<TaskEntry> tasks;
    EXPECT_FALSE(closed.queryDay(day(0), appointments));
    EXPECT_FALSE(closed.dayHasAppointments(day(0)));
    EXPECT_FALSE(closed.queryTasks(wholeDay(0), tasks));
    EXPECT_FALSE(closed.deleteTask(taskOid));
    EXPECT_FALSE(closed.createTask(u"x", olImportanceNormal));
    EXPECT_TRUE(appointments.empty());
    EXPECT_TRUE(tasks.empty());
    // The check goes through the fixture and not the closed session, so it sees what the store
    // really holds.
    EXPECT_TRUE(exists(taskOid));
}

} // namespace
