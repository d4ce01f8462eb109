#include "poom/ical_reader.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "crt/utf.h"
#include "pimstore.h"
#include "poom/ical_time.h"
#include "poom/import_fields.h"
#include "poom/recurrence_rule.h"
#include "poom/series_expansion.h"
#include "poom/windows_zone_name.h"
#include "poom/zone_clock.h"
#include "poom/zone_match.h"

namespace poom {

namespace {

// Frees the whole component tree. A component handed to a zone has to be released from its
// Component first, or it would be freed twice.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ZoneDeleter {
    void operator()(icaltimezone* z) const { icaltimezone_free(z, 1); }
};
using Zone = std::unique_ptr<icaltimezone, ZoneDeleter>;

// Hands libical the text a piece at a time. libical's own string reader looks for the end of the
// line from where it stands at every piece, which makes one long line (a 4 MB SUMMARY) quadratic;
// this one finds each line end once.
struct LineFeed {
    const char* position;
    const char* end;
    const char* lineEnd = nullptr; // the next '\n' at or after position, or end; null until found
};

char* nextPiece(char* out, size_t size, void* data) {
    auto* feed = static_cast<LineFeed*>(data);
    if (feed->position >= feed->end || size < 2)
        return nullptr;
    if (feed->lineEnd == nullptr || feed->lineEnd < feed->position) {
        const void* found =
            std::memchr(feed->position, '\n', static_cast<size_t>(feed->end - feed->position));
        feed->lineEnd = found ? static_cast<const char*>(found) : feed->end;
    }
    const char* stop = feed->lineEnd < feed->end ? feed->lineEnd + 1 : feed->end;
    size_t n = std::min(static_cast<size_t>(stop - feed->position), size - 1);
    std::memcpy(out, feed->position, n);
    out[n] = 0;
    feed->position += n;
    return out;
}

struct ParserDeleter {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// A component's text parsed on its own; libical marks the lines it could not read with
// X-LIC-ERROR properties instead of failing.
Component parseComponent(const std::string& text) {
    icalerror_set_errors_are_fatal(0);
    std::unique_ptr<icalparser, ParserDeleter> parser(icalparser_new());
    if (!parser)
        return nullptr;
    LineFeed feed{text.data(), text.data() + std::strlen(text.c_str())};
    icalparser_set_gen_data(parser.get(), &feed);
    Component component(icalparser_parse(parser.get(), nextPiece));
    icalerror_clear_errno();
    return component;
}

// The database zones found for zones only the file defines, by the file's name and the year a
// series starts in: each is looked for once.
using ZoneMatches = std::map<std::pair<std::string, int>, std::optional<std::string>>;

// One VEVENT or VTODO being read: the block for line numbers, the zones for TZIDs.
class ItemReader {
public:
    ItemReader(const ContentBlock& block, icalcomponent* component, const std::map<std::string, Zone>& zones,
               ZoneMatches& matches, const TimeZonePolicy& policy, ParsedCalendar& out)
        : block_(block), component_(component), zones_(zones), matches_(matches), policy_(policy), out_(out) {
    }

    int lineOf(std::string_view name) const {
        for (const ContentLine& line : block_.lines)
            if (line.name == name)
                return line.line;
        return block_.line;
    }
    // A line of the item's first alarm, which is the one read.
    const ContentLine* alarmLine(std::string_view name) const {
        for (const ContentBlock& child : block_.children)
            if (child.kind == "VALARM") {
                for (const ContentLine& line : child.lines)
                    if (line.name == name)
                        return &line;
                return nullptr;
            }
        return nullptr;
    }
    void problem(int line, const std::string& what) {
        out_.problems.push_back("line " + std::to_string(line) + ": " + block_.kind + ": " + what);
    }

    std::string text(icalproperty_kind kind) const {
        icalproperty* p = icalcomponent_get_first_property(component_, kind);
        const char* value = p ? icalproperty_get_value_as_string(p) : nullptr;
        if (!p || !value)
            return {};
        // Text values come escaped from libical's string form; the typed getters unescape.
        icalvalue* v = icalproperty_get_value(p);
        // SUMMARY:Lunch\, then talk comes out as "Lunch, then talk" here; the string form would
        // keep the backslash. CLASS and STATUS values are not of the text type and take the last
        // return.
        if (v && icalvalue_isa(v) == ICAL_TEXT_VALUE)
            return icalvalue_get_text(v) ? icalvalue_get_text(v) : "";
        return value;
    }
    std::u16string wide(icalproperty_kind kind) const { return crt::fromUtf8(text(kind)); }

    // The zone a time property names: the zone database's own when it knows the name or the
    // Windows name Outlook writes for it (the store can then repeat a series there), else the
    // file's VTIMEZONE. A TZID nobody defines is reported once and its times are kept as written.
    // `stored` gets the name the store keeps: empty unless the database knows the zone.
    bool zoneOf(icalproperty* p, icaltimezone*& zone, std::string* stored = nullptr) {
        zone = nullptr;
        icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        if (!tzid || !icalparameter_get_tzid(tzid))
            return true;
        std::string name = icalparameter_get_tzid(tzid);
        std::optional<ZoneClock> known = ZoneClock::named(name);
        if (!known) {
            if (std::optional<std::string> database = zoneOfWindowsName(name))
                known = ZoneClock::named(*database);
        }
        if (known) {
            zone = known->zone();
            if (stored)
                *stored = known->name();
            return true;
        }
        if (auto found = zones_.find(name); found != zones_.end()) {
            zone = found->second.get();
            return true;
        }
        if (unknownZones_.insert(name).second)
            problem(lineOf(icalproperty_get_property_name(p)),
                    "unknown time zone '" + name + "'; its times are kept as written");
        return true;
    }

    // The zone a series repeats in: that of its DTSTART ("UTC", or a zone the database knows, or
    // for a zone only the file defines the database's zone with its offsets), empty for a
    // floating or all-day start and a zone no database zone stands for.
    std::string storedZone() {
        icalproperty* p = icalcomponent_get_first_property(component_, ICAL_DTSTART_PROPERTY);
        icalvalue* value = p ? icalproperty_get_value(p) : nullptr;
        if (!value || icalvalue_isa(value) != ICAL_DATETIME_VALUE)
            return {};
        icaltimetype t = icalvalue_get_datetime(value);
        if (t.is_date)
            return {};
        if (icaltime_is_utc(t))
            return "UTC";
        icaltimezone* zone = nullptr;
        std::string name;
        zoneOf(p, zone, &name);
        if (name.empty() && zone && icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY))
            name = databaseZoneLike(p, zone, t.year);
        return name;
    }

    // The database's zone for a zone only the file defines, over fifty years from the year a
    // series starts in; empty (reported) when no zone of the database keeps its offsets.
    std::string databaseZoneLike(icalproperty* p, icaltimezone* zone, int year) {
        const std::string tzid =
            icalparameter_get_tzid(icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER));
        auto found = matches_.find({tzid, year});
        // Each look compares the zone with the database's day by day over the fifty years: a
        // file's handful of zones costs milliseconds, a file of thousands would cost minutes.
        constexpr std::size_t mostLooks = 16;
        if (found == matches_.end() && matches_.size() >= mostLooks) {
            problem(lineOf("DTSTART"), "time zone '" + tzid +
                                           "' is not compared with the zone database: the file's own zones "
                                           "were compared " +
                                           std::to_string(mostLooks) +
                                           " times already; the series repeats in the device's time");
            return {};
        }
        if (found == matches_.end()) {
            std::optional<LocalSeconds> newYear = secondsFromCivil({year, 1, 1, 0, 0, 0});
            if (!newYear)
                return {};
            const long long from = *newYear - secondsPerDay;
            const long long to = from + 50LL * 36525 * secondsPerDay / 100;
            OffsetAt offset = [zone](long long utc) {
                icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0,
                                                               icaltimezone_get_utc_timezone());
                int daylight = 0;
                return icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight);
            };
            found =
                matches_.emplace(std::make_pair(tzid, year), poom::databaseZoneLike(offset, tzid, from, to))
                    .first;
            icalerror_clear_errno();
        }
        if (!found->second)
            problem(lineOf("DTSTART"), "no zone of the system's database keeps the offsets of time zone '" +
                                           tzid + "'; the series repeats in the device's time");
        return found->second.value_or("");
    }

    // The local time of a date or date-time property: nothing when it is missing; false when it
    // is present but unusable (reported).
    bool timeOf(icalproperty_kind kind, std::optional<LocalSeconds>& result, bool* isDate = nullptr) {
        result.reset();
        icalproperty* p = icalcomponent_get_first_property(component_, kind);
        if (!p)
            return true;
        return timeOfProperty(p, result, isDate);
    }
    bool timeOfProperty(icalproperty* p, std::optional<LocalSeconds>& result, bool* isDate = nullptr) {
        icalvalue* value = icalproperty_get_value(p);
        const char* name = icalproperty_get_property_name(p);
        if (!value ||
            (icalvalue_isa(value) != ICAL_DATETIME_VALUE && icalvalue_isa(value) != ICAL_DATE_VALUE)) {
            problem(lineOf(name ? name : ""), std::string(name ? name : "a time") + " is not a date or time");
            return false;
        }
        icaltimetype t = icalvalue_get_datetime(value);
        icaltimezone* zone = nullptr;
        if (!zoneOf(p, zone))
            return false;
        result = policy_.toLocal(t, zone);
        if (!result) {
            problem(lineOf(name), std::string(name) + " is out of range");
            return false;
        }
        if (isDate)
            *isDate = t.is_date != 0;
        return true;
    }

    std::u16string categories() const {
        std::vector<std::string> names;
        for (icalproperty* p = icalcomponent_get_first_property(component_, ICAL_CATEGORIES_PROPERTY); p;
             p = icalcomponent_get_next_property(component_, ICAL_CATEGORIES_PROPERTY)) {
            const char* value = icalproperty_get_categories(p);
            if (!value)
                continue;
            for (std::string& name : splitText(value, ','))
                names.push_back(std::move(name));
        }
        return joinCategories(names);
    }

    // The first alarm's trigger: minutes before `start` (relative triggers), or an absolute time.
    struct Alarm {
        // One of the two is set: `at` for an absolute trigger, otherwise minutesBefore, which is
        // negative for an alarm after the start.
        std::optional<long long> minutesBefore;
        std::optional<LocalSeconds> at;
    };
    std::optional<Alarm> alarm(LocalSeconds duration) {
        icalcomponent* valarm = icalcomponent_get_first_component(component_, ICAL_VALARM_COMPONENT);
        if (!valarm)
            return std::nullopt;
        icalproperty* trigger = icalcomponent_get_first_property(valarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger) {
            // libical drops a TRIGGER it cannot read ("-P300S" for "-PT300S"): that is not a missing one.
            if (const ContentLine* line = alarmLine("TRIGGER")) {
                problem(line->line, "a TRIGGER that cannot be read: " + line->value);
                return std::nullopt;
            }
            problem(lineOf("BEGIN"), "an alarm without a TRIGGER is ignored");
            return std::nullopt;
        }
        icaltriggertype t = icalproperty_get_trigger(trigger);
        Alarm result;
        if (!icaltime_is_null_time(t.time)) {
            result.at = policy_.toLocal(t.time, nullptr);
            if (!result.at)
                return std::nullopt;
        } else {
            long long seconds = icaldurationtype_as_int(t.duration);
            icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
                seconds += duration;
            result.minutesBefore = -seconds / 60;
        }
        return result;
    }

    // RRULE with its UNTIL as the store keeps it: a wall-clock time of the zone the series repeats
    // in (`zone`), or of the device's time for a series repeated there; empty when there is none.
    bool rule(std::string& out, const std::string& zone = {}) {
        out.clear();
        icalproperty* p = icalcomponent_get_first_property(component_, ICAL_RRULE_PROPERTY);
        if (!p)
            return true;
        icalrecurrencetype r = icalproperty_get_rrule(p);
        if (r.freq == ICAL_NO_RECURRENCE) {
            problem(lineOf("RRULE"), "RRULE is not a recurrence rule");
            return false;
        }
        if (!icaltime_is_null_time(r.until) && !r.until.is_date && !zone.empty()) {
            // A floating UNTIL is already a time of the series' zone; a UTC one is moved there.
            if (icaltime_is_utc(r.until)) {
                std::optional<ZoneClock> own = ZoneClock::named(zone);
                std::optional<LocalSeconds> wall =
                    own ? own->fromUtc(static_cast<long long>(icaltime_as_timet(r.until))) : std::nullopt;
                if (!wall) {
                    problem(lineOf("RRULE"), "the rule's UNTIL is out of range");
                    return false;
                }
                r.until = floatingIcalTime(*wall);
            }
        } else if (!icaltime_is_null_time(r.until) && !r.until.is_date) {
            icaltimezone* zone = nullptr;
            icalproperty* start = icalcomponent_get_first_property(component_, ICAL_DTSTART_PROPERTY);
            if (start && !zoneOf(start, zone))
                return false;
            std::optional<LocalSeconds> until =
                policy_.toLocal(r.until, icaltime_is_utc(r.until) ? nullptr : zone);
            if (!until) {
                problem(lineOf("RRULE"), "the rule's UNTIL is out of range");
                return false;
            }
            r.until = floatingIcalTime(*until);
        }
        char* text = icalrecurrencetype_as_string_r(&r);
        icalerror_clear_errno();
        if (text) {
            out = text;
            icalmemory_free_buffer(text);
        }
        if (!isValidRule(out)) {
            problem(lineOf("RRULE"), "RRULE cannot be expanded");
            return false;
        }
        return true;
    }

    void reportLibicalErrors() {
        for (icalproperty* p = icalcomponent_get_first_property(component_, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(component_, ICAL_XLICERROR_PROPERTY)) {
            const char* what = icalproperty_get_xlicerror(p);
            problem(block_.line, std::string("ignored: ") + (what ? what : "a line libical cannot read"));
        }
    }

    const ContentBlock& block_;
    icalcomponent* component_;
    const std::map<std::string, Zone>& zones_;
    ZoneMatches& matches_;
    const TimeZonePolicy& policy_;
    ParsedCalendar& out_;
    std::set<std::string> unknownZones_;
};

// The first source that decides wins: the X property, then TRANSP, then STATUS. An event both
// TRANSPARENT and TENTATIVE is therefore free, and an X value that busyStatusFromText does not
// know (-1) is passed over.
LONG busyStatusOf(icalcomponent* c, const ItemReader& reader) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name && value && std::string_view(name) == "X-MICROSOFT-CDO-BUSYSTATUS")
            if (LONG status = busyStatusFromText(value); status >= 0)
                return status;
    }
    if (reader.text(ICAL_TRANSP_PROPERTY) == "TRANSPARENT")
        return olFree;
    if (reader.text(ICAL_STATUS_PROPERTY) == "TENTATIVE")
        return olTentative;
    return olBusy;
}

// With recurrenceId set, the data describes one occurrence of a series and `cancelled` deletes
// that occurrence; without it, `cancelled` drops the whole event. readICalendar makes that choice.
struct EventResult {
    AppointmentData data;
    std::optional<LocalSeconds> recurrenceId;
    bool cancelled = false;
};

bool readEvent(ItemReader& r, EventResult& result) {
    AppointmentData& a = result.data;
    bool startIsDate = false;
    std::optional<LocalSeconds> start, end;
    if (!r.timeOf(ICAL_DTSTART_PROPERTY, start, &startIsDate))
        return false;
    if (!start) {
        r.problem(r.block_.line, "no DTSTART; the event is left out");
        return false;
    }
    if (!r.timeOf(ICAL_DTEND_PROPERTY, end))
        return false;
    if (!end) {
        if (icalproperty* d = icalcomponent_get_first_property(r.component_, ICAL_DURATION_PROPERTY))
            end = *start + icaldurationtype_as_int(icalproperty_get_duration(d));
        else
            end = startIsDate ? *start + secondsPerDay : *start;
    }
    if (*end < *start) {
        r.problem(r.lineOf("DTEND"), "it ends before it starts; the event is left out");
        return false;
    }
    a.start = *start;
    a.end = *end;
    a.allDay = startIsDate;
    if (a.allDay && a.end == a.start)
        a.end = a.start + secondsPerDay;
    a.subject = r.wide(ICAL_SUMMARY_PROPERTY);
    a.location = r.wide(ICAL_LOCATION_PROPERTY);
    a.body = r.wide(ICAL_DESCRIPTION_PROPERTY);
    a.categories = r.categories();
    a.sensitivity = sensitivityFromClass(r.text(ICAL_CLASS_PROPERTY));
    a.busyStatus = busyStatusOf(r.component_, r);
    a.uid = r.text(ICAL_UID_PROPERTY);
    result.cancelled = r.text(ICAL_STATUS_PROPERTY) == "CANCELLED";
    if (auto alarm = r.alarm(a.end - a.start)) {
        long long minutes = alarm->minutesBefore ? *alarm->minutesBefore : (a.start - *alarm->at) / 60;
        if (minutes >= 0 && minutes <= 60LL * 24 * 366) {
            a.reminderSet = true;
            a.reminderMinutes = static_cast<LONG>(minutes);
        } else {
            r.problem(r.lineOf("TRIGGER"), "an alarm after the start is ignored");
        }
    }
    if (!r.timeOf(ICAL_RECURRENCEID_PROPERTY, result.recurrenceId))
        return false;
    a.zone = r.storedZone();
    a.deviceZone = r.policy_.deviceZoneName();
    if (!result.recurrenceId && !r.rule(a.rule, *a.zone))
        return false;
    if (!a.rule.empty()) {
        SeriesDefinition series;
        series.rule = a.rule;
        series.start = a.start;
        series.end = a.end;
        series.allDay = a.allDay;
        series.zone = *a.zone;
        series.deviceZone = a.deviceZone;
        if (!repeats(series)) {
            r.problem(r.lineOf("RRULE"),
                      "the rule gives no occurrence after the first; kept as one appointment");
            a.rule.clear();
        }
    }
    return true;
}

bool readTask(ItemReader& r, TaskData& t) {
    std::optional<LocalSeconds> start, due, completed;
    if (!r.timeOf(ICAL_DTSTART_PROPERTY, start) || !r.timeOf(ICAL_DUE_PROPERTY, due) ||
        !r.timeOf(ICAL_COMPLETED_PROPERTY, completed))
        return false;
    setTaskDates(t, start, due);
    t.subject = r.wide(ICAL_SUMMARY_PROPERTY);
    t.body = r.wide(ICAL_DESCRIPTION_PROPERTY);
    t.categories = r.categories();
    t.sensitivity = sensitivityFromClass(r.text(ICAL_CLASS_PROPERTY));
    if (icalproperty* p = icalcomponent_get_first_property(r.component_, ICAL_PRIORITY_PROPERTY))
        t.importance = importanceFromPriority(icalproperty_get_priority(p));
    int percent = 0;
    if (icalproperty* p = icalcomponent_get_first_property(r.component_, ICAL_PERCENTCOMPLETE_PROPERTY))
        percent = icalproperty_get_percentcomplete(p);
    // Any one of the three signs is enough, since a task may carry only a COMPLETED time or only a
    // percentage. Without a COMPLETED time the due date stands in, and may itself be empty.
    t.complete = r.text(ICAL_STATUS_PROPERTY) == "COMPLETED" || percent >= 100 || completed.has_value();
    if (t.complete)
        t.dateCompleted = completed ? std::optional(startOfDay(*completed)) : t.dueDate;
    t.uid = r.text(ICAL_UID_PROPERTY);
    // A length of 0 makes RELATED=END count like RELATED=START: both are taken from the anchor
    // chosen below.
    if (auto alarm = r.alarm(0)) {
        // The unrounded due time is used, because t.dueDate has lost its hour: due at 17:00 with
        // 30 minutes before gives 16:30. With no due time the start serves, and with neither a
        // relative alarm sets no reminder.
        std::optional<LocalSeconds> anchor = due ? due : start;
        if (alarm->at)
            t.reminderTime = alarm->at;
        else if (anchor)
            t.reminderTime = *anchor - *alarm->minutesBefore * 60;
        t.reminderSet = t.reminderTime.has_value();
    }
    return r.rule(t.rule);
}

// The start of a series' occurrence on a day: at the first start's time of day in the zone the
// series repeats in, which in the device's zone may be an hour off on some days.
LocalSeconds occurrenceOnDay(const AppointmentData& series, LocalSeconds day) {
    LocalSeconds fallback = day + series.start - startOfDay(series.start);
    std::optional<ZoneClock> own = ZoneClock::named(series.zone.value_or(""));
    if (!own)
        return fallback;
    ZoneClock device = ZoneClock::forStored(series.deviceZone);
    std::optional<LocalSeconds> start = convertWallClock(series.start, device, *own);
    if (!start)
        return fallback;
    // The day is a date of the series' zone, as the file wrote it.
    std::optional<LocalSeconds> original = convertWallClock(day + *start - startOfDay(*start), *own, device);
    return original.value_or(fallback);
}

// EXDATE and RDATE of a series become its deleted and extra occurrences.
bool readSeriesDates(ItemReader& r, const AppointmentData& series, std::vector<ExceptionData>& exceptions) {
    for (icalproperty_kind kind : {ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY}) {
        for (icalproperty* p = icalcomponent_get_first_property(r.component_, kind); p;
             p = icalcomponent_get_next_property(r.component_, kind)) {
            std::optional<LocalSeconds> when;
            bool isDate = false;
            if (kind == ICAL_RDATE_PROPERTY) {
                icaldatetimeperiodtype period = icalproperty_get_rdate(p);
                if (icaltime_is_null_time(period.time)) {
                    r.problem(r.lineOf("RDATE"), "an RDATE period is ignored");
                    continue;
                }
                icaltimezone* zone = nullptr;
                if (!r.zoneOf(p, zone))
                    return false;
                when = r.policy_.toLocal(period.time, zone);
                isDate = period.time.is_date != 0;
            } else if (!r.timeOfProperty(p, when, &isDate)) {
                return false;
            }
            if (!when)
                continue;
            ExceptionData e;
            LocalSeconds duration = series.end - series.start;
            // A date-only EXDATE of a timed series names the occurrence of that day, and a
            // date-only RDATE adds one on that day, at the series' time. The value says whether it
            // is a date: a timed one may well land on midnight in the device's zone.
            LocalSeconds original = *when;
            if (isDate && !series.allDay)
                original = occurrenceOnDay(series, original);
            e.original = original;
            e.deleted = kind == ICAL_EXDATE_PROPERTY;
            e.changed = series;
            e.changed.start = original;
            e.changed.end = original + duration;
            exceptions.push_back(std::move(e));
        }
    }
    return true;
}

// libical expands a zone's observances from their first start to the years it converts, one
// change at a time: an observance repeating every second would take it hours and gigabytes.
// Real zones change at most a few times a year, so observances that repeat more often than
// yearly lose their rule (reported) before libical sees them, and a zone keeps at most a
// thousand RDATEs.
void boundObservances(icalcomponent* zone, int line, const std::string& name, ParsedCalendar& out) {
    constexpr int mostDates = 1000;
    int dates = 0;
    for (icalcomponent_kind kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT}) {
        for (icalcomponent* o = icalcomponent_get_first_component(zone, kind); o;
             o = icalcomponent_get_next_component(zone, kind)) {
            std::vector<icalproperty*> dropped;
            for (icalproperty* p = icalcomponent_get_first_property(o, ICAL_RRULE_PROPERTY); p;
                 p = icalcomponent_get_next_property(o, ICAL_RRULE_PROPERTY))
                if (icalproperty_get_rrule(p).freq != ICAL_YEARLY_RECURRENCE)
                    dropped.push_back(p);
            for (icalproperty* p = icalcomponent_get_first_property(o, ICAL_RDATE_PROPERTY); p;
                 p = icalcomponent_get_next_property(o, ICAL_RDATE_PROPERTY))
                if (++dates > mostDates)
                    dropped.push_back(p);
            if (!dropped.empty())
                out.problems.push_back("line " + std::to_string(line) + ": VTIMEZONE " + name +
                                       ": an observance repeating more often than yearly, or past " +
                                       std::to_string(mostDates) + " dates, is cut to what a zone can have");
            for (icalproperty* p : dropped) {
                icalcomponent_remove_property(o, p);
                icalproperty_free(p);
            }
        }
    }
    icalerror_clear_errno();
}

// libical walks a component's whole property list again for each line it cannot read, so one
// item of hundreds of thousands of lines holds an import for minutes. Real items have at most a
// few thousand (a meeting's attendees); a longer one is reported and left out.
constexpr std::size_t mostLinesInAnItem = 10000;

bool tooManyLines(const ContentBlock& block, ParsedCalendar& out) {
    if (block.lines.size() <= mostLinesInAnItem)
        return false;
    out.problems.push_back("line " + std::to_string(block.line) + ": " + block.kind + " of more than " +
                           std::to_string(mostLinesInAnItem) + " lines is left out");
    return true;
}

} // namespace

void readICalendar(const ContentFile& file, const TimeZonePolicy& policy, ParsedCalendar& out) {
    for (const ContentBlock& calendar : file.blocks) {
        if (calendar.kind != "VCALENDAR")
            continue;
        std::map<std::string, Zone> zones;
        ZoneMatches matches;
        for (const ContentBlock& block : calendar.children) {
            if (block.kind != "VTIMEZONE" || tooManyLines(block, out))
                continue;
            Component component = parseComponent(blockText(file, block));
            icalproperty* tzid =
                component ? icalcomponent_get_first_property(component.get(), ICAL_TZID_PROPERTY) : nullptr;
            const char* name = tzid ? icalproperty_get_tzid(tzid) : nullptr;
            if (!name || icalcomponent_isa(component.get()) != ICAL_VTIMEZONE_COMPONENT) {
                out.problems.push_back("line " + std::to_string(block.line) +
                                       ": VTIMEZONE without a TZID is ignored");
                continue;
            }
            std::string key = name;
            boundObservances(component.get(), block.line, key, out);
            Zone zone(icaltimezone_new());
            if (!zone || !icaltimezone_set_component(zone.get(), component.get())) {
                out.problems.push_back("line " + std::to_string(block.line) + ": VTIMEZONE " + key +
                                       " is ignored");
                continue;
            }
            component.release(); // the zone owns it now
            zones[key] = std::move(zone);
        }

        // Series by UID, so that the file's RECURRENCE-ID overrides find theirs.
        std::map<std::string, std::size_t> seriesByUid;
        std::vector<std::pair<int, EventResult>> overrides;
        for (const ContentBlock& block : calendar.children) {
            if ((block.kind != "VEVENT" && block.kind != "VTODO") || tooManyLines(block, out))
                continue;
            Component component = parseComponent(blockText(file, block));
            if (!component ||
                icalcomponent_isa(component.get()) != icalcomponent_string_to_kind(block.kind.c_str())) {
                out.problems.push_back("line " + std::to_string(block.line) + ": " + block.kind +
                                       " cannot be read; it is left out");
                continue;
            }
            ItemReader reader(block, component.get(), zones, matches, policy, out);
            reader.reportLibicalErrors();
            ParsedItem item;
            item.line = block.line;
            if (block.kind == "VTODO") {
                item.kind = ItemKind::Task;
                if (readTask(reader, item.task))
                    out.items.push_back(std::move(item));
                continue;
            }
            EventResult event;
            if (!readEvent(reader, event))
                continue;
            if (event.recurrenceId) {
                overrides.emplace_back(block.line, std::move(event));
                continue;
            }
            if (event.cancelled) {
                reader.problem(block.line, "a cancelled event is left out");
                continue;
            }
            item.kind = ItemKind::Appointment;
            item.appointment = std::move(event.data);
            if (!item.appointment.rule.empty() && !readSeriesDates(reader, item.appointment, item.exceptions))
                continue;
            if (!item.appointment.rule.empty() && !item.appointment.uid.empty())
                seriesByUid[item.appointment.uid] = out.items.size();
            out.items.push_back(std::move(item));
        }
        for (auto& [line, event] : overrides) {
            ExceptionData e;
            e.original = *event.recurrenceId;
            e.deleted = event.cancelled;
            e.changed = std::move(event.data);
            e.changed.rule.clear();
            auto series = seriesByUid.find(e.changed.uid);
            if (series != seriesByUid.end()) {
                ParsedItem& owner = out.items[series->second];
                // An EXDATE and an override of the same occurrence: the override wins.
                std::erase_if(owner.exceptions,
                              [&](const ExceptionData& x) { return x.original == e.original; });
                owner.exceptions.push_back(std::move(e));
            } else if (!e.changed.uid.empty()) {
                std::string uid = e.changed.uid;
                out.overrides.push_back({std::move(uid), line, std::move(e)});
            } else {
                out.problems.push_back(
                    "line " + std::to_string(line) +
                    ": VEVENT: a RECURRENCE-ID without a UID names no series; it is left out");
            }
        }
    }
}

} // namespace poom
