/*
 * Supplies the fixture's fixed clock, its date helpers and the list forms of the session's
 * queries. Dates are counted from the same day the clock is frozen at, so offset 0 is today for
 * the program. The query helpers copy entries out of the session's own list type, and the subject
 * list is built on top of the task list.
 */
#include "pim_store.h"

#include "core/dates.h"

PimStoreTest::PimStoreTest()
    : StoreTest(support::makeTime(2024, 3, 13, 10, 0), "pim-test-store.db",
                support::Reminders::OnlyWhenAsked) {}

SYSTEMTIME PimStoreTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2024, 3, 13, hour, minute);
    addDays(date, offset);
    return date;
}

DATE PimStoreTest::wholeDay(int offset) {
    return toOleDate(day(offset));
}

// An occurrence is reached through its series' recurrence pattern. The start must carry the time
// of day as well as the date. The result is null if the series, the pattern or the occurrence
// cannot be had, so callers have to test it.
ComPtr<IAppointment> PimStoreTest::occurrence(LONG oid, const SYSTEMTIME& start) {
    ComPtr<IAppointment> series = appointment(oid);
    ComPtr<IRecurrencePattern> pattern;
    if (!series || FAILED(series->GetRecurrencePattern(pattern.put())))
        return {};
    ComPtr<IAppointment> result;
    if (FAILED(pattern->GetOccurrence(toOleDate(start), result.put())))
        return {};
    return result;
}

std::vector<TaskEntry> PimStoreTest::queryTasks(DATE selectedDay) {
    EntryList<TaskEntry> entries;
    // A failed query is recorded without ending the test, and the caller then gets whatever the
    // list holds.
    EXPECT_TRUE(session.queryTasks(selectedDay, entries));
    std::vector<TaskEntry> result;
    for (std::size_t i = 0; i < entries.size(); ++i)
        result.push_back(*entries[i]);
    return result;
}

std::vector<std::u16string> PimStoreTest::taskSubjects(DATE selectedDay) {
    std::vector<std::u16string> subjects;
    for (const TaskEntry& entry : queryTasks(selectedDay))
        subjects.push_back(entry.subject);
    return subjects;
}
