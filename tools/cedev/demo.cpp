// cedev demo: fills the device with a demo calendar around today (the device clock): timed, all-day,
// overnight and multi-day appointments, clashes, a daily and a weekly series each with one changed
// and one deleted occurrence, tasks of every kind, and the categories database. Running it again
// replaces the demo items (they carry their own UIDs) instead of adding them twice.
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "poom/category_list.h"
#include "poom/item_store.h"
#include "store_access.h"
#include "winbase.h"

namespace cedev {

namespace {

using poom::LocalSeconds;
// All in seconds, so times are built by plain addition: t + 9 * hour + 30 * minute is 34200
// seconds after t, half past nine when t is a midnight.
constexpr LocalSeconds hour = 3600, minute = 60, day = poom::secondsPerDay;

// One appointment to save with the occurrences that differ from its rule; exceptions stays empty
// for an item without any.
struct DemoSeries {
    poom::AppointmentData series;
    std::vector<poom::ExceptionData> exceptions;
};

// Fills the fields the demo items share. The UID comes from the short name alone and not from the
// date, which lets demo() find the same item on a later day; two appointments must therefore not
// share a short name. The oid is left for demo() to set.
poom::AppointmentData appointment(const char* uid, const char16_t* subject, LocalSeconds start,
                                  LocalSeconds end, const char16_t* categories = u"",
                                  const char16_t* location = u"") {
    poom::AppointmentData a;
    a.uid = std::string("demo-") + uid + "@daywarden";
    a.subject = subject;
    a.start = start;
    a.end = end;
    a.categories = categories;
    a.location = location;
    return a;
}

// `first` must be a midnight, since nothing here rounds it. The end is the midnight after the last
// day: three days from t + 7 * day end at t + 10 * day.
poom::AppointmentData allDay(const char* uid, const char16_t* subject, LocalSeconds first, int days,
                             const char16_t* categories = u"") {
    poom::AppointmentData a = appointment(uid, subject, first, first + days * day, categories);
    a.allDay = true;
    a.busyStatus = olFree;
    return a;
}

// Replaces one occurrence of a series. `original` is the start the rule gives that occurrence, not
// its new start. The rest, such as categories, location and reminder, is copied from the series as
// it stands at the call, so the series must be filled in first; the rule is cleared because the
// replacement is a single occurrence.
poom::ExceptionData changed(const poom::AppointmentData& series, LocalSeconds original,
                            const char16_t* subject, LocalSeconds start, LocalSeconds end) {
    poom::ExceptionData e;
    e.original = original;
    e.changed = series;
    e.changed.rule.clear();
    e.changed.subject = subject;
    e.changed.start = start;
    e.changed.end = end;
    return e;
}

// Cancels the occurrence whose start by the rule is `original`; no replacement data is filled in.
poom::ExceptionData deleted(LocalSeconds original) {
    poom::ExceptionData e;
    e.original = original;
    e.deleted = true;
    return e;
}

// A row of demoTasks(), filled by position, so the order of the fields matters. Those with
// defaults come last, and a row may stop early, as the garage one does after its due date.
struct TaskSpec {
    const char* uid;
    const char16_t* subject;
    LONG importance;
    std::optional<LocalSeconds> start, due;
    bool complete = false;
    bool isPrivate = false;
    const char16_t* categories = u"";
    const char16_t* notes = u"";
    // Its presence alone turns the reminder on; demo() derives reminderSet from it.
    std::optional<LocalSeconds> reminder = std::nullopt;
};

// Builds the appointments from offsets to `t`, which must be today's local midnight for the clock
// times to come out right. Negative offsets give past items. Nothing is saved here.
std::vector<DemoSeries> demoAppointments(LocalSeconds t) {
    std::vector<DemoSeries> all;
    // Adds an appointment without exceptions. The parameter is a copy, so a named variable such as
    // `meeting` must have all its fields set before it is passed.
    auto single = [&](poom::AppointmentData a) { all.push_back({std::move(a), {}}); };

    poom::AppointmentData meeting =
        appointment("team", u"Team meeting", t + 9 * hour, t + 10 * hour, u"Work", u"Room 2");
    meeting.reminderSet = true;
    meeting.reminderMinutes = 15;
    meeting.body = u"Agenda: release plan, holidays.";
    single(meeting);
    single(appointment("client", u"Client call", t + 9 * hour + 30 * minute, t + 10 * hour + 30 * minute,
                       u"Business, Work")); // clashes with the meeting
    single(appointment("dentist", u"Dentist", t + 14 * hour, t + 14 * hour + 45 * minute, u"Personal",
                       u"Dr. Weiss, High Street 5"));
    single(appointment("lunch", u"Lunch with Ann", t + day + 12 * hour + 30 * minute,
                       t + day + 13 * hour + 30 * minute, u"Personal"));
    // From 22:30 two days ahead to 06:15 the next morning, so it lies on two dates though it lasts
    // under eight hours.
    single(appointment("flight", u"Night flight to Lisbon", t + 2 * day + 22 * hour + 30 * minute,
                       t + 3 * day + 6 * hour + 15 * minute, u"Holiday", u"Gate B12")); // overnight
    single(appointment("concert", u"Concert", t + 4 * day + 20 * hour, t + 5 * day));   // ends at midnight
    single(allDay("holiday", u"Company holiday", t + 3 * day, 1, u"Holiday"));
    single(allDay("conference", u"Conference", t + 7 * day, 3, u"Business"));
    single(appointment("hike", u"Hiking trip", t + 12 * day + 18 * hour, t + 14 * day + 16 * hour,
                       u"Personal, Holiday")); // several days, timed
    poom::AppointmentData doctor =
        appointment("doctor", u"Doctor", t - 2 * day + 15 * hour, t - 2 * day + 16 * hour);
    doctor.sensitivity = olPrivate;
    single(doctor);
    single(appointment("review", u"Quarterly review", t - 5 * day + 14 * hour, t - 5 * day + 16 * hour,
                       u"Work"));
    poom::AppointmentData birthday = allDay("birthday", u"Mum's birthday", t + 6 * day, 1, u"Family");
    // Without a COUNT the birthday repeats each year without end.
    birthday.rule = "FREQ=YEARLY";
    single(birthday);

    // A daily stand-up for four weeks: tomorrow's is moved, the one after is cancelled.
    poom::AppointmentData standup = appointment("standup", u"Stand-up", t - 7 * day + 9 * hour + 15 * minute,
                                                t - 7 * day + 9 * hour + 30 * minute, u"Work");
    // Starting seven days back, the 28 occurrences run from t - 7 * day to t + 20 * day;
    // tomorrow's is the ninth and the cancelled one the tenth.
    standup.rule = "FREQ=DAILY;COUNT=28";
    // The start by the rule, 9:15, and not the moved time of 11:00. It has to match the series'
    // start plus whole days to name an occurrence.
    LocalSeconds tomorrow = t + day + 9 * hour + 15 * minute;
    all.push_back({standup,
                   {changed(standup, tomorrow, u"Stand-up (moved)", t + day + 11 * hour,
                            t + day + 11 * hour + 15 * minute),
                    deleted(t + 2 * day + 9 * hour + 15 * minute)}});

    // Weekly choir on today's weekday with no end: next week's is off, the week after is the concert.
    poom::AppointmentData choir = appointment("choir", u"Choir practice", t - 14 * day + 19 * hour,
                                              t - 14 * day + 21 * hour, u"Personal", u"St. Mary's hall");
    // With no weekday in the rule, the start supplies it. The start is 14 days back, so
    // occurrences fall on t - 14, t - 7, t, t + 7 and so on, which is why the exceptions below use
    // 7 and 14 days.
    choir.rule = "FREQ=WEEKLY";
    // Set before changed() copies the series below, so the concert keeps the 30-minute reminder.
    choir.reminderSet = true;
    choir.reminderMinutes = 30;
    all.push_back(
        {choir,
         {deleted(t + 7 * day + 19 * hour), changed(choir, t + 14 * day + 19 * hour, u"Choir concert",
                                                    t + 14 * day + 18 * hour, t + 14 * day + 22 * hour)}});
    return all;
}

// Dates count from `t`, today's midnight, so the list always holds overdue, current, undated and
// completed tasks. The passport's reminder is at 9:00 on the day before its due date and so
// already past; the plumber's is at 10:00 today.
std::vector<TaskSpec> demoTasks(LocalSeconds t) {
    return {
        {"passport", u"Renew passport", olImportanceHigh, std::nullopt, t - 3 * day, false, false,
         u"Personal", u"Photos are in the desk drawer.", t - 4 * day + 9 * hour},
        {"plumber", u"Call the plumber", olImportanceHigh, t, t, false, false, u"Personal", u"",
         t + 10 * hour},
        {"slides", u"Prepare slides", olImportanceNormal, t, t + 2 * day, false, false, u"Work",
         u"Twelve slides at most."},
        {"expenses", u"Submit expenses", olImportanceNormal, std::nullopt, t + day, false, false,
         u"Business, Work"},
        {"gift", u"Buy a gift for Mum", olImportanceNormal, std::nullopt, t + 5 * day, false, true,
         u"Family"},
        {"garage", u"Clean the garage", olImportanceLow, std::nullopt, std::nullopt},
        {"book", u"Read the book club novel", olImportanceLow, t - 10 * day, std::nullopt, false, false,
         u"Ideas", u"Chapters 4 to 9."},
        {"flights", u"Book flights", olImportanceHigh, t - 6 * day, t - day, true, false, u"Holiday"},
        {"taxes", u"File taxes", olImportanceNormal, std::nullopt, t - 20 * day, true, true, u""},
    };
}

int demo(Context& context) {
    if (!context.args().empty())
        return context.usage("demo takes no arguments");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Zero for hour, minute and second gives today's midnight whatever the time now; both lists
    // add their offsets to it.
    LocalSeconds today = *poom::secondsFromCivil({now.wYear, now.wMonth, now.wDay, 0, 0, 0});
    std::vector<DemoSeries> appointments = demoAppointments(today);
    std::vector<TaskSpec> tasks = demoTasks(today);
    // Comes before the write, so a failure here ends the command with no demo item saved.
    if (!poom::categories::database())
        return context.fail("the categories database cannot be made");
    bool saved = poom::items::write([&](sql::Connection& c, objstore::ChangeSet& changes) {
        // Names each category the demo items use; one given to a new item belongs here too.
        std::u16string categories = u"Business, Family, Holiday, Ideas, Personal, Work";
        for (DemoSeries& item : appointments) {
            // Looks up the item of an earlier run by its UID, so that saving replaces it; 0 means
            // there is none yet. This is why the loop needs a non-const item.
            item.series.oid =
                poom::items::findByUid(c, poom::ItemKind::Appointment, item.series.uid).value_or(0);
            if (!poom::items::saveSeries(c, item.series, item.exceptions, changes))
                return false;
        }
        for (const TaskSpec& spec : tasks) {
            poom::TaskData t;
            t.uid = std::string("demo-") + spec.uid + "@daywarden";
            // The lookup is by kind as well as UID, so tasks and appointments do not meet even
            // under the same short name.
            t.oid = poom::items::findByUid(c, poom::ItemKind::Task, t.uid).value_or(0);
            t.subject = spec.subject;
            t.importance = spec.importance;
            t.startDate = spec.start;
            t.dueDate = spec.due;
            t.complete = spec.complete;
            // A finished task counts as completed on its due date, or today when it has none:
            // "Book flights" gets yesterday.
            if (spec.complete)
                t.dateCompleted = spec.due.value_or(today);
            t.sensitivity = spec.isPrivate ? olPrivate : olNormal;
            t.categories = spec.categories;
            t.body = spec.notes;
            t.reminderSet = spec.reminder.has_value();
            t.reminderTime = spec.reminder;
            if (!poom::items::save(c, t, changes))
                return false;
        }
        // Last step of the same write, so its result also decides whether the run succeeded.
        return poom::categories::addFromText(c, categories, changes);
    });
    if (!saved)
        return context.fail("the demo calendar could not be saved; the store is as it was");
    // A series counts once, however many occurrences it has.
    context.out() << appointments.size() << " appointments and " << tasks.size() << " tasks around "
                  << formatDate(today) << '\n';
    return Ok;
}

Registration registration({"demo", "", "fills the device with a demo calendar and tasks around today", demo});

} // namespace

} // namespace cedev
