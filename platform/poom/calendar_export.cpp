/*
 * Writes the store's appointments and tasks as iCalendar text, either all of them or one item at a
 * time. Each item is read into its data structure, turned into libical components and hung into a
 * calendar, which is printed at the end. ExportZone decides for each appointment how its times are
 * expressed, and a series also brings its exceptions along. Components belong to the calendar they
 * were added to, so freeing the calendar frees them all. The full export skips items it cannot
 * read and reports their names, so that one damaged item does not cost the rest.
 */
#include "poom/calendar_export.h"

#include <libical/ical.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "crt/utf.h"
#include "objstore/store.h"
#include "pimstore.h"
#include "poom/category_list.h"
#include "poom/import_fields.h"
#include "poom/item_store.h"
#include "poom/zone_clock.h"
#include "sql/transaction.h"

namespace poom {

namespace {

// Freeing a component also frees the properties and child components it holds.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// No zone is set on the value, so it prints without a Z. As a date it loses its time of day.
icaltimetype floating(LocalSeconds seconds, bool date) {
    CivilTime c = civilFromSeconds(seconds);
    icaltimetype t = icaltime_null_time();
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    if (date) {
        t.is_date = 1;
    } else {
        t.hour = c.hour;
        t.minute = c.minute;
        t.second = c.second;
    }
    return t;
}

icaltimetype utcTime(long long utc) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, icaltimezone_get_utc_timezone());
}

// How an item's times are written: floating as the device keeps them, in UTC, or as wall-clock
// times of the zone the item was written in (with its TZID, and a VTIMEZONE in the calendar).
class ExportZone {
public:
    ExportZone() = default;
    explicit ExportZone(const AppointmentData& a) {
        const std::string zone = a.zone.value_or("");
        // All-day items stay floating because a calendar day must not shift between zones. An
        // empty or unknown zone name also leaves zoned_ false.
        if (zone.empty() || a.allDay)
            return;
        std::optional<ZoneClock> own = ZoneClock::named(zone);
        if (!own)
            return;
        own_ = *own;
        // The zone the device was in for this item's times, which is needed to read them back as
        // moments before converting them.
        device_ = ZoneClock::forStored(a.deviceZone);
        utc_ = own_.name() == "UTC";
        zoned_ = true;
    }
    // True only when a TZID and a VTIMEZONE are needed; UTC times carry a Z and need neither.
    bool isZoned() const { return zoned_ && !utc_; }
    const std::string& name() const { return own_.name(); }

    // Goes from the device's wall clock through UTC to the item's zone: 15:00 in January on a
    // Berlin device is 14:00 UTC, and 09:00 for an item written in New York. A time that cannot be
    // converted is written as the device has it.
    icaltimetype time(LocalSeconds deviceTime, bool date) const {
        if (!zoned_ || date)
            return floating(deviceTime, date);
        std::optional<long long> utc = device_.toUtc(deviceTime);
        if (!utc)
            return floating(deviceTime, date);
        if (utc_)
            return utcTime(*utc);
        std::optional<LocalSeconds> wall = own_.fromUtc(*utc);
        return floating(wall.value_or(deviceTime), false);
    }
    // The property with the TZID parameter a zoned time needs.
    icalproperty* with(icalproperty* p) const {
        if (isZoned())
            icalproperty_add_parameter(p, icalparameter_new_tzid(own_.name().c_str()));
        return p;
    }
    // A stored UNTIL is a wall-clock time of the series' zone; with a TZID start it must be UTC.
    void untilToUtc(icalrecurrencetype& rule) const {
        // A rule without an UNTIL, such as one limited by COUNT, and an UNTIL that is only a date
        // stay as they are. Otherwise 1 March 09:00 in New York becomes 14:00 UTC.
        if (!zoned_ || icaltime_is_null_time(rule.until) || rule.until.is_date)
            return;
        CivilTime c{rule.until.year, rule.until.month,  rule.until.day,
                    rule.until.hour, rule.until.minute, rule.until.second};
        std::optional<LocalSeconds> wall = secondsFromCivil(c);
        std::optional<long long> utc = wall ? own_.toUtc(*wall) : std::nullopt;
        if (utc)
            rule.until = utcTime(*utc);
    }

private:
    ZoneClock own_, device_;
    bool zoned_ = false, utc_ = false;
};

icalproperty* stamp() {
    // DTSTAMP is written in UTC, so the device's local time is converted first; if that fails, the
    // stamp is the start of 1970.
    std::optional<long long> now = ZoneClock().toUtc(nowSeconds());
    return icalproperty_new_dtstamp(utcTime(now.value_or(0)));
}

std::string utf8(const std::u16string& text) {
    return crt::toUtf8(text);
}

// `make` is one of libical's property constructors, which copy the text, so the temporary UTF-8
// string may go at the end of the statement. Empty texts write no property.
void addText(icalcomponent* c, icalproperty* (*make)(const char*), const std::u16string& text) {
    if (!text.empty())
        icalcomponent_add_property(c, make(utf8(text).c_str()));
}

void addCategories(icalcomponent* c, const std::u16string& text) {
    // Each name gets a CATEGORIES property of its own, which the format allows to repeat.
    for (const std::u16string& name : categories::splitNames(text))
        icalcomponent_add_property(c, icalproperty_new_categories(utf8(name).c_str()));
}

void addAlarm(icalcomponent* c, icaltriggertype trigger, const std::u16string& subject) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    // A display alarm must have a description, so an item without a subject gets a fixed word.
    icalcomponent_add_property(
        alarm, icalproperty_new_description(subject.empty() ? "Reminder" : utf8(subject).c_str()));
    icalcomponent_add_component(c, alarm);
}

// An item without a uid gets one built from its oid, so exporting it again gives the same UID and
// the reader can match the two.
std::string uidOf(const std::string& uid, CEOID oid) {
    return uid.empty() ? "daywarden-" + std::to_string(oid) + "@device" : uid;
}

// Builds the VEVENT both for an appointment and for a changed occurrence. The uid and zone are
// passed in because a changed occurrence has to use those of its series.
icalcomponent* eventOf(const AppointmentData& a, const std::string& uid, const ExportZone& zone) {
    icalcomponent* e = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(e, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(e, stamp());
    icalcomponent_add_property(e, zone.with(icalproperty_new_dtstart(zone.time(a.start, a.allDay))));
    icalcomponent_add_property(e, zone.with(icalproperty_new_dtend(zone.time(a.end, a.allDay))));
    addText(e, icalproperty_new_summary, a.subject);
    addText(e, icalproperty_new_location, a.location);
    addText(e, icalproperty_new_description, a.body);
    addCategories(e, a.categories);
    if (a.sensitivity == olPrivate)
        icalcomponent_add_property(e, icalproperty_new_class(ICAL_CLASS_PRIVATE));
    icalcomponent_add_property(
        e, icalproperty_new_transp(a.busyStatus == olFree ? ICAL_TRANSP_TRANSPARENT : ICAL_TRANSP_OPAQUE));
    static const char* const statuses[] = {"FREE", "TENTATIVE", "BUSY", "OOF"};
    // The check keeps the index inside the four names; a status outside 0 to 3 writes no such
    // property, only the TRANSP above.
    if (a.busyStatus >= 0 && a.busyStatus <= 3) {
        icalproperty* busy = icalproperty_new_x(statuses[a.busyStatus]);
        icalproperty_set_x_name(busy, "X-MICROSOFT-CDO-BUSYSTATUS");
        icalcomponent_add_property(e, busy);
    }
    if (a.reminderSet) {
        icaltriggertype trigger{};
        // A null time tells libical to print the duration. It is negative because the alarm comes
        // before the start: 15 minutes give -900 seconds, printed as -PT15M.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(-a.reminderMinutes * 60);
        addAlarm(e, trigger, a.subject);
    }
    return e;
}

// Start and due are written as plain dates, so a task needs no zone and no VTIMEZONE.
icalcomponent* taskOf(const TaskData& t) {
    icalcomponent* c = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(c, icalproperty_new_uid(uidOf(t.uid, t.oid).c_str()));
    icalcomponent_add_property(c, stamp());
    if (t.startDate)
        icalcomponent_add_property(c, icalproperty_new_dtstart(floating(*t.startDate, true)));
    if (t.dueDate)
        icalcomponent_add_property(c, icalproperty_new_due(floating(*t.dueDate, true)));
    addText(c, icalproperty_new_summary, t.subject);
    addText(c, icalproperty_new_description, t.body);
    addCategories(c, t.categories);
    icalcomponent_add_property(c, icalproperty_new_priority(priorityFromImportance(t.importance)));
    if (t.sensitivity == olPrivate)
        icalcomponent_add_property(c, icalproperty_new_class(ICAL_CLASS_PRIVATE));
    icalcomponent_add_property(
        c, icalproperty_new_status(t.complete ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (t.complete && t.dateCompleted) {
        // COMPLETED is a UTC date-time; the device keeps the day, in its own time.
        std::optional<long long> utc = ZoneClock().toUtc(*t.dateCompleted);
        icalcomponent_add_property(
            c, icalproperty_new_completed(utc ? utcTime(*utc) : floating(*t.dateCompleted, false)));
    }
    if (!t.rule.empty())
        icalcomponent_add_property(c, icalproperty_new_rrule(icalrecurrencetype_from_string(t.rule.c_str())));
    if (t.reminderSet && t.reminderTime) {
        icaltriggertype trigger{};
        // A task's reminder has a moment of its own, so the trigger carries a time where an
        // event's carries an offset from the start.
        trigger.time = floating(*t.reminderTime, false);
        trigger.duration = icaldurationtype_null_duration();
        addAlarm(c, trigger, t.subject);
    }
    return c;
}

// Appends the first column of each row to `out`. On an error midway `out` keeps the ids read so
// far, so the caller must look at the result.
bool oids(sql::Connection& c, const char* query, std::vector<CEOID>& out) {
    sql::Statement* q = c.cached(query);
    if (!q)
        return false;
    for (;;) {
        auto step = q->step();
        if (step == sql::Statement::Step::Done)
            return true;
        if (step == sql::Statement::Step::Error)
            return false;
        out.push_back(static_cast<CEOID>(q->integer(0)));
    }
}

// The zone's definition, once per calendar: libical names its built-in zones with a prefix of
// its own; the items name the zone plainly, as other programs do.
void addZone(icalcomponent* calendar, const std::string& name, std::vector<std::string>& added) {
    if (std::find(added.begin(), added.end(), name) != added.end())
        return;
    // Noted before the lookup, so a zone without a definition is tried once and not again for
    // every item that names it.
    added.push_back(name);
    std::optional<ZoneClock> clock = ZoneClock::named(name);
    icalcomponent* definition = clock ? icaltimezone_get_component(clock->zone()) : nullptr;
    if (!definition)
        return;
    // The definition belongs to libical's own zone. A clone is renamed and added, because the
    // calendar frees what it holds.
    icalcomponent* copy = icalcomponent_new_clone(definition);
    if (icalproperty* tzid = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(tzid, name.c_str());
    icalcomponent_add_component(calendar, copy);
}

// The series or appointment's components; its zone's VTIMEZONE goes into `zones` (the calendar
// itself for one item, a calendar of the zones for a whole export, written ahead of the items).
void addAppointment(icalcomponent* calendar, icalcomponent* zones, std::vector<std::string>& added,
                    const AppointmentData& a, std::vector<ExceptionData> exceptions) {
    ExportZone zone(a);
    if (zone.isZoned())
        addZone(zones, zone.name(), added);
    // Settled once, since the series and its changed occurrences are tied together by sharing this
    // UID.
    std::string uid = uidOf(a.uid, a.oid);
    icalcomponent* event = eventOf(a, uid, zone);
    if (!a.rule.empty()) {
        icalrecurrencetype rule = icalrecurrencetype_from_string(a.rule.c_str());
        zone.untilToUtc(rule);
        icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    }
    // The calendar owns the event from here on, but the pointer stays valid and the loop below
    // still adds EXDATEs to it.
    icalcomponent_add_component(calendar, event);
    // Sorting the copy by original time makes the output independent of the order the exceptions
    // came in.
    std::sort(exceptions.begin(), exceptions.end(),
              [](const ExceptionData& x, const ExceptionData& y) { return x.original < y.original; });
    for (const ExceptionData& e : exceptions) {
        // A deleted occurrence becomes an EXDATE on the series, a changed one an event of its own.
        // Both name the original time in the same form as the series' start, or a reader could not
        // match them: a 09:00 meeting moved to 11:00 has RECURRENCE-ID 09:00 and DTSTART 11:00.
        if (e.deleted) {
            icalcomponent_add_property(event,
                                       zone.with(icalproperty_new_exdate(zone.time(e.original, a.allDay))));
            continue;
        }
        icalcomponent* changed = eventOf(e.changed, uid, zone);
        icalcomponent_add_property(changed,
                                   zone.with(icalproperty_new_recurrenceid(zone.time(e.original, a.allDay))));
        icalcomponent_add_component(calendar, changed);
    }
}

std::unique_ptr<icalcomponent, ComponentDeleter> newCalendar() {
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Daywarden//Device store//EN"));
    return calendar;
}

bool written(icalcomponent* calendar, std::string& text) {
    // This variant returns a buffer the caller has to free. The error state is cleared so that
    // nothing libical noted earlier lingers for later calls.
    char* out = icalcomponent_as_ical_string_r(calendar);
    icalerror_clear_errno();
    if (!out)
        return false;
    text = out;
    icalmemory_free_buffer(out);
    return true;
}

} // namespace

// The strict form: a single unreadable item makes it fail with the first one named in `error`,
// although `text` already holds the readable items.
bool exportCalendar(std::string& text, std::string& error) {
    std::vector<std::string> unreadable;
    if (!exportCalendar(text, error, unreadable))
        return false;
    if (unreadable.empty())
        return true;
    error = unreadable.front() + " cannot be read";
    return false;
}

// Succeeds even when items were left out, so the caller has to look at `unreadable` as well. It
// fails only when the store, the id lists or a statement cannot be used, or the calendar cannot be
// printed.
bool exportCalendar(std::string& text, std::string& error, std::vector<std::string>& unreadable) {
    unreadable.clear();
    sql::Connection* c = objstore::Store::connection();
    if (!c || !items::ensureDatabases()) {
        error = "the store cannot be opened";
        return false;
    }
    // One read transaction spans the id lists and the items, so writes by other connections in
    // between cannot mix two states of the store.
    sql::Transaction reading(*c, sql::Transaction::Kind::Read);
    std::vector<CEOID> appointments, tasks;
    // The ids come from the uid indexes alone (they cover the ids), so that a damaged page of an
    // items' table costs only the items on it; the appointments are then put in order of start.
    if (!reading.isActive() ||
        !oids(*c, "SELECT oid FROM appointments INDEXED BY appointments_by_uid", appointments) ||
        !oids(*c, "SELECT oid FROM tasks INDEXED BY tasks_by_uid", tasks)) {
        error = "the store cannot be read: " + c->lastError();
        return false;
    }
    // The index returns tasks in order of uid; sorting puts them in order of oid.
    std::sort(tasks.begin(), tasks.end());
    std::vector<std::pair<LocalSeconds, CEOID>> byStart;
    // Each start is read by its own query, so a damaged row loses only that appointment. Sorting
    // in the query itself would read the whole table and fail at the first bad page.
    for (CEOID oid : appointments) {
        sql::Statement* start = c->cached("SELECT start FROM appointments WHERE oid = ?1");
        if (!start) {
            error = "the store cannot be read: " + c->lastError();
            return false;
        }
        start->bind(1, std::int64_t{oid});
        // The cached statement is used again in the next round, and SQLite refuses to bind to one
        // that has not been reset.
        sql::ResetAfter reset(start);
        if (start->step() == sql::Statement::Step::Row)
            byStart.emplace_back(start->integer(0), oid);
        else
            unreadable.push_back("appointment " + std::to_string(oid));
    }
    // Pairs compare by start and then by oid, so appointments with the same start keep a fixed
    // order.
    std::sort(byStart.begin(), byStart.end());
    appointments.clear();
    for (const auto& [start, oid] : byStart)
        appointments.push_back(oid);
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar = newCalendar();
    // Holds the events for now, because which zones are needed is only known once every
    // appointment has been handled.
    std::unique_ptr<icalcomponent, ComponentDeleter> body(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    std::vector<std::string> zones;
    for (CEOID oid : appointments) {
        AppointmentData a;
        std::vector<ExceptionData> exceptions;
        // A series whose exceptions cannot be read is left out whole; without them its deleted
        // occurrences would reappear in the export.
        if (!items::load(*c, oid, a) || (!a.rule.empty() && !items::loadExceptions(*c, oid, exceptions))) {
            unreadable.push_back("appointment " + std::to_string(oid));
            continue;
        }
        addAppointment(body.get(), calendar.get(), zones, a, std::move(exceptions));
    }
    // The zones come first in the calendar, then the items.
    while (icalcomponent* event = icalcomponent_get_first_component(body.get(), ICAL_ANY_COMPONENT)) {
        // A component can have only one parent, so it is detached before it is added. Taking the
        // first one each time keeps the order and ends the loop when the body is empty.
        icalcomponent_remove_component(body.get(), event);
        icalcomponent_add_component(calendar.get(), event);
    }
    for (CEOID oid : tasks) {
        TaskData t;
        if (!items::load(*c, oid, t)) {
            unreadable.push_back("task " + std::to_string(oid));
            continue;
        }
        icalcomponent_add_component(calendar.get(), taskOf(t));
    }
    if (!written(calendar.get(), text)) {
        error = "the calendar cannot be written";
        return false;
    }
    return true;
}

std::string appointmentText(const AppointmentData& appointment,
                            const std::vector<ExceptionData>& exceptions) {
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar = newCalendar();
    std::vector<std::string> zones;
    // The calendar serves as both targets; the zone still precedes the event, because
    // addAppointment adds it first.
    addAppointment(calendar.get(), calendar.get(), zones, appointment, exceptions);
    std::string text;
    // A failure leaves `text` empty, which is what exportItem tests for.
    written(calendar.get(), text);
    return text;
}

std::string taskText(const TaskData& task) {
    std::unique_ptr<icalcomponent, ComponentDeleter> calendar = newCalendar();
    icalcomponent_add_component(calendar.get(), taskOf(task));
    std::string text;
    written(calendar.get(), text);
    return text;
}

bool exportItem(sql::Connection& c, ItemKind kind, CEOID oid, std::string& text) {
    if (kind == ItemKind::Task) {
        TaskData t;
        if (!items::load(c, oid, t))
            return false;
        text = taskText(t);
        return !text.empty();
    }
    // Contacts have no calendar form, so they give false and leave `text` alone.
    if (kind != ItemKind::Appointment)
        return false;
    AppointmentData a;
    std::vector<ExceptionData> exceptions;
    // Exceptions are read only for a series. If they cannot be read the export fails, rather than
    // passing on a series without them.
    if (!items::load(c, oid, a) || (!a.rule.empty() && !items::loadExceptions(c, oid, exceptions)))
        return false;
    text = appointmentText(a, exceptions);
    return !text.empty();
}

} // namespace poom
