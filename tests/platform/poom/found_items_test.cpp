// Items built from the search's own rows match the same items read on their own, and the
// exceptions kept for a series follow writes made through its occurrences or by another
// connection.
#include <thread>

#include "objstore/store.h"
#include "poom/appointment.h"
#include "poom/calendar_import.h"
#include "poom/item_store.h"
#include "poom/task.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

// The result of named is dereferenced without a test, so the zone name must be one it knows.
poom::TimeZonePolicy utc() {
    return *poom::TimeZonePolicy::named("UTC");
}

// A weekly series from Monday 4 March 2024 with a deleted Monday (11th) and a changed one
// (18th, moved and renamed), and a single appointment with every field the store keeps.
constexpr const char* calendarText =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nUID:club@test\r\nSUMMARY:Club\r\nLOCATION:Hall\r\n"
    "CATEGORIES:Fun\r\nDESCRIPTION:Bring shoes\r\n"
    "DTSTART:20240304T180000\r\nDTEND:20240304T200000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=6\r\nEXDATE:20240311T180000\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:club@test\r\nRECURRENCE-ID:20240318T180000\r\n"
    "SUMMARY:Club outing\r\nLOCATION:Park\r\nCATEGORIES:Trips\r\n"
    "DTSTART:20240318T170000\r\nDTEND:20240318T210000\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:single@test\r\nSUMMARY:Dentist\r\nLOCATION:Main St\r\n"
    "CATEGORIES:Health\r\nDESCRIPTION:Line one\\nline two\r\nCLASS:PRIVATE\r\n"
    "DTSTART:20240318T080000\r\nDTEND:20240318T083000\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Compares field by field so that a failure names the field, with where naming the item. A field
// added to AppointmentData needs a line here, or a difference in it goes unnoticed.
void expectSame(const poom::AppointmentData& a, const poom::AppointmentData& b, const std::string& where) {
    EXPECT_EQ(a.oid, b.oid) << where;
    EXPECT_EQ(a.subject, b.subject) << where;
    EXPECT_EQ(a.location, b.location) << where;
    EXPECT_EQ(a.categories, b.categories) << where;
    EXPECT_EQ(a.body, b.body) << where;
    EXPECT_EQ(a.reminderSound, b.reminderSound) << where;
    EXPECT_EQ(a.start, b.start) << where;
    EXPECT_EQ(a.end, b.end) << where;
    EXPECT_EQ(a.allDay, b.allDay) << where;
    EXPECT_EQ(a.busyStatus, b.busyStatus) << where;
    EXPECT_EQ(a.sensitivity, b.sensitivity) << where;
    EXPECT_EQ(a.reminderSet, b.reminderSet) << where;
    EXPECT_EQ(a.reminderMinutes, b.reminderMinutes) << where;
    EXPECT_EQ(a.reminderOptions, b.reminderOptions) << where;
    EXPECT_EQ(a.meetingStatus, b.meetingStatus) << where;
    EXPECT_EQ(a.ink, b.ink) << where;
    EXPECT_EQ(a.rule, b.rule) << where;
    EXPECT_EQ(a.uid, b.uid) << where;
}

// Returns -1 if a step fails, which no real count can equal. The interfaces obtained on the way
// are released here, while the caller keeps its reference to the appointment.
int exceptionCount(IAppointment* appointment) {
    IRecurrencePattern* pattern = nullptr;
    IExceptions* exceptions = nullptr;
    int count = -1;
    if (SUCCEEDED(appointment->GetRecurrencePattern(&pattern)) &&
        SUCCEEDED(pattern->get_Exceptions(&exceptions)))
        exceptions->get_Count(&count);
    if (exceptions)
        exceptions->Release();
    if (pattern)
        pattern->Release();
    return count;
}

TEST_F(StoreTest, FoundAppointmentsAndOccurrencesEqualTheSameItemsReadOnTheirOwn) {
    poom::ImportResult imported = poom::importText(calendarText, "club.ics", utc());
    ASSERT_FALSE(imported.refused) << imported.message;
    IPOutlookItemCollection* items = calendar(true);
    int occurrences = 0, changed = 0;
    // The four Mondays cover the cases: the 4th and 25th are plain occurrences, the 11th is
    // deleted, and the 18th has both the changed occurrence and the single appointment.
    for (int day : {4, 11, 18, 25}) {
        BSTR restriction = SysAllocString(dayRestriction(at(2024, 3, day)).c_str());
        IUnknown* item = nullptr;
        HRESULT result = items->Find(restriction, &item);
        SysFreeString(restriction);
        while (SUCCEEDED(result) && item) {
            // The cast goes down through IAppointment to the class itself, to reach data() and the
            // occurrence flags. It is unchecked, so it relies on the calendar holding appointments
            // only.
            auto* found = static_cast<poom::Appointment*>(static_cast<IAppointment*>(item));
            std::string where = "March " + std::to_string(day) + " " +
                                std::string(found->data().subject.begin(), found->data().subject.end());
            // An occurrence is loaded by the start its series gives it, not by the start it was
            // moved to. The changed one shows 17:00 on the 18th, so it is looked up as 18:00, its
            // RECURRENCE-ID; the others use their own start.
            poom::Appointment* alone =
                found->isOccurrence()
                    ? poom::Appointment::loadOccurrence(app, found->data().oid,
                                                        found->data().start == at(2024, 3, 18, 17)
                                                            ? at(2024, 3, 18, 18)
                                                            : found->data().start)
                    : poom::Appointment::load(app, found->data().oid);
            ASSERT_NE(alone, nullptr) << where;
            expectSame(found->data(), alone->data(), where);
            EXPECT_EQ(found->isException(), alone->isException()) << where;
            // The flags add as 0 or 1. The 4th, 18th and 25th add one occurrence each, and only
            // the 18th adds to changed.
            occurrences += found->isOccurrence();
            changed += found->isException();
            alone->Release();
            item->Release();
            // Cleared so that the loop cannot see the released pointer again if FindNext leaves it
            // alone.
            item = nullptr;
            result = items->FindNext(&item);
        }
    }
    // The 4th, 18th (changed) and 25th; the 11th was deleted. The dentist is not an occurrence.
    EXPECT_EQ(occurrences, 3);
    EXPECT_EQ(changed, 1);
    items->Release();
}

TEST_F(StoreTest, OccurrencesOfOneSearchSeeAnExceptionWrittenThroughOneOfThem) {
    poom::ImportResult imported = poom::importText(calendarText, "club.ics", utc());
    ASSERT_FALSE(imported.refused) << imported.message;
    IPOutlookItemCollection* items = calendar(true);
    BSTR restriction = SysAllocString(u"[Subject] = \"Club\"");
    IUnknown* first = nullptr;
    ASSERT_EQ(items->Find(restriction, &first), S_OK);
    SysFreeString(restriction);
    auto* occurrence = static_cast<IAppointment*>(first);
    // The two are the deleted 11th, from EXDATE, and the changed 18th, from RECURRENCE-ID.
    EXPECT_EQ(exceptionCount(occurrence), 2);
    IUnknown* second = nullptr;
    // The second occurrence is fetched before the deletion, so it already exists, with its
    // exceptions read once, when the series changes.
    ASSERT_EQ(items->FindNext(&second), S_OK);
    auto* other = static_cast<IAppointment*>(second);
    EXPECT_EQ(exceptionCount(other), 2);
    ASSERT_EQ(occurrence->Delete(), S_OK);
    // Deleting one occurrence adds a deletion to the series instead of removing it. The other
    // object must then report 3, not the 2 it gave before.
    EXPECT_EQ(exceptionCount(other), 3);
    occurrence->Release();
    other->Release();
    items->Release();
}

TEST_F(StoreTest, ExceptionsWrittenOnAnotherConnectionReachTheNextSearch) {
    poom::ImportResult imported = poom::importText(calendarText, "club.ics", utc());
    ASSERT_FALSE(imported.refused) << imported.message;
    IPOutlookItemCollection* items = calendar(true);
    CEOID series = 0;
    // Runs a new search on each call and counts the exceptions through the item found, or gives -1
    // if there is none. It also stores the series' oid in the outer variable, which the thread
    // below needs, so it has to run once before that thread starts.
    auto exceptionsSeenOn4March = [&] {
        BSTR restriction = SysAllocString(dayRestriction(at(2024, 3, 4)).c_str());
        IUnknown* item = nullptr;
        int count = -1;
        if (SUCCEEDED(items->Find(restriction, &item)) && item) {
            auto* occurrence = static_cast<IAppointment*>(item);
            LONG oid = 0;
            occurrence->get_Oid(&oid);
            series = static_cast<CEOID>(oid);
            count = exceptionCount(occurrence);
            item->Release();
        }
        SysFreeString(restriction);
        return count;
    };
    ASSERT_EQ(exceptionsSeenOn4March(), 2);

    // Another thread has a connection of its own, as the month view's worker does.
    bool written = false;
    std::thread other([&] {
        // Names the occurrence by its start in the series, 25 March at 18:00, and marks it
        // deleted; the appointment data stays empty because nothing replaces it.
        poom::ExceptionData deleted{at(2024, 3, 25, 18), true, {}};
        // The callback's result decides what write returns, so written is true only if the
        // exception was saved.
        written = poom::items::write([&](auto& connection, auto& changes) {
            return poom::items::saveException(connection, series, deleted, changes);
        });
    });
    other.join();
    ASSERT_TRUE(written);

    // The same question as before the write must now give 3, so a list of exceptions kept from the
    // first search may not be reused unchecked.
    EXPECT_EQ(exceptionsSeenOn4March(), 3);
    // The club was the only item on the 25th, so removing that occurrence leaves the day empty.
    EXPECT_TRUE(findAll(items, dayRestriction(at(2024, 3, 25))).empty());
    items->Release();
}

TEST_F(StoreTest, OverridesOfStoredSeriesAreSavedTogetherAndUnknownOnesNamed) {
    ASSERT_FALSE(poom::importText(calendarText, "club.ics", utc()).refused);
    // None of these events carries a rule: each changes an occurrence of a series that must
    // already be stored, found by its UID. The first import supplies club@test, while nobody@test
    // matches nothing.
    const char* later =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nUID:club@test\r\nRECURRENCE-ID:20240325T180000\r\n"
        "SUMMARY:Club late\r\nDTSTART:20240325T190000\r\nDTEND:20240325T200000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:club@test\r\nRECURRENCE-ID:20240401T180000\r\n"
        "SUMMARY:Club early\r\nDTSTART:20240401T160000\r\nDTEND:20240401T170000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:nobody@test\r\nRECURRENCE-ID:20240401T180000\r\n"
        "SUMMARY:Lost\r\nDTSTART:20240401T160000\r\nDTEND:20240401T170000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    poom::ImportResult result = poom::importText(later, "later.ics", utc());
    // One unknown UID does not refuse the whole text: it is reported as a problem, and the other
    // two overrides are still saved.
    ASSERT_FALSE(result.refused) << result.message;
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].rfind("later.ics:17: VEVENT: RECURRENCE-ID of UID 'nobody@test'", 0), 0u)
        << result.problems[0];
    IPOutlookItemCollection* items = calendar(true);
    using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    EXPECT_EQ(findAll(items, dayRestriction(at(2024, 3, 25))), (Found{{u"Club late", at(2024, 3, 25, 19)}}));
    // 1 April is the fifth of the six weekly occurrences, so the override moves an existing one
    // from 18:00 to 16:00.
    EXPECT_EQ(findAll(items, dayRestriction(at(2024, 4, 1))), (Found{{u"Club early", at(2024, 4, 1, 16)}}));
    // The earlier exceptions stay: the deleted 11th and the changed 18th.
    EXPECT_EQ(findAll(items, dayRestriction(at(2024, 3, 11))), Found{});
    // The results come in order of start, so the 08:00 appointment precedes the outing at 17:00.
    EXPECT_EQ(findAll(items, dayRestriction(at(2024, 3, 18))),
              (Found{{u"Dentist", at(2024, 3, 18, 8)}, {u"Club outing", at(2024, 3, 18, 17)}}));
    items->Release();
}

TEST_F(StoreTest, FoundTasksEqualTheSameTasksReadOnTheirOwn) {
    // The two tasks fill different fields: the first has start and due dates, a priority and a
    // body, the second a completion time.
    const char* text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                       "BEGIN:VTODO\r\nUID:t1@test\r\nSUMMARY:File taxes\r\nCATEGORIES:Home\r\n"
                       "DUE;VALUE=DATE:20240415\r\nDTSTART;VALUE=DATE:20240401\r\nPRIORITY:1\r\n"
                       "DESCRIPTION:Forms\r\nEND:VTODO\r\n"
                       "BEGIN:VTODO\r\nUID:t2@test\r\nSUMMARY:Done one\r\nSTATUS:COMPLETED\r\n"
                       "COMPLETED:20240301T120000\r\nEND:VTODO\r\n"
                       "END:VCALENDAR\r\n";
    ASSERT_FALSE(poom::importText(text, "tasks.ics", utc()).refused);
    IFolder* folder = nullptr;
    ASSERT_EQ(app->GetDefaultFolder(olFolderTasks, &folder), S_OK);
    IPOutlookItemCollection* items = nullptr;
    ASSERT_EQ(folder->get_Items(&items), S_OK);
    // The folder is released first, so the collection has to work without the caller's reference
    // to it.
    folder->Release();
    int count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    ASSERT_EQ(count, 2);
    // Used to load each task straight from the store, without the collection under test.
    auto* c = objstore::Store::connection();
    // Item counts from 1, so the last valid index is count itself.
    for (int i = 1; i <= count; ++i) {
        IUnknown* item = nullptr;
        ASSERT_EQ(items->Item(i, &item), S_OK);
        const poom::TaskData& found = static_cast<poom::Task*>(static_cast<ITask*>(item))->data();
        poom::TaskData alone;
        ASSERT_TRUE(poom::items::load(*c, found.oid, alone));
        EXPECT_EQ(found.subject, alone.subject);
        EXPECT_EQ(found.categories, alone.categories);
        EXPECT_EQ(found.body, alone.body);
        EXPECT_EQ(found.startDate, alone.startDate);
        EXPECT_EQ(found.dueDate, alone.dueDate);
        EXPECT_EQ(found.dateCompleted, alone.dateCompleted);
        EXPECT_EQ(found.importance, alone.importance);
        EXPECT_EQ(found.complete, alone.complete);
        EXPECT_EQ(found.sensitivity, alone.sensitivity);
        EXPECT_EQ(found.reminderSet, alone.reminderSet);
        EXPECT_EQ(found.reminderTime, alone.reminderTime);
        EXPECT_EQ(found.uid, alone.uid);
        // Comes after the last comparison because found can refer to data inside the item.
        item->Release();
    }
    items->Release();
}

} // namespace
} // namespace poomtest
