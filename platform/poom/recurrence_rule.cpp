/*
 * Converts between recurrence pattern fields and RRULE text, and expands a rule into a bounded
 * list of starts. Validation, reading and expansion all go through one parse step, which wraps
 * libical's error state and clears it before and after use. Reading puts a per-thread cache in
 * front of that step, while expansion parses the text on each call. The type numbers chosen when
 * writing a rule must stay in step with those chosen when reading one.
 */
#include "poom/recurrence_rule.h"

#include <libical/ical.h>

#include <unordered_map>

#include "kernel/civil_time.h"
#include "poom/ical_time.h"

namespace poom {

namespace {

constexpr int horizonYears = 200;

// A date-only value becomes midnight of its day; the result is empty when secondsFromCivil has
// none for the date.
std::optional<LocalSeconds> fromIcal(const icaltimetype& t) {
    return secondsFromCivil(
        {t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute, t.is_date ? 0 : t.second});
}

bool parse(const std::string& rule, icalrecurrencetype& recurrence) {
    if (rule.empty() || rule.size() > 1024)
        return false;
    // The error state outlives the call that set it, so a leftover error would make a good rule
    // fail the check below.
    icalerror_clear_errno();
    // libical reports bad rules through its error state; keep it from aborting or printing.
    icalerror_set_errors_are_fatal(0);
    recurrence = icalrecurrencetype_from_string(rule.c_str());
    bool ok = recurrence.freq != ICAL_NO_RECURRENCE && icalerrno == ICAL_NO_ERROR;
    icalerror_clear_errno();
    return ok;
}

// The index is the bit number in dayOfWeekMask: bit 0 is Sunday, bit 6 Saturday.
const char* const dayNames[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

} // namespace

bool isValidRule(const std::string& rule) {
    icalrecurrencetype recurrence;
    return parse(rule, recurrence);
}

std::string ruleFromFields(const RecurrenceFields& f, LocalSeconds start) {
    CivilTime c = civilFromSeconds(start);
    int weekday = kernel::civil::weekday(kernel::civil::daysFromCivil(c.year, c.month, c.day));
    // Mask 62 (bits 1 to 5) gives "MO,TU,WE,TH,FR"; mask 0 falls back to the weekday of the start.
    auto days = [&](LONG mask) {
        if (mask == 0)
            mask = 1 << weekday;
        std::string list;
        for (int i = 0; i < 7; ++i)
            if (mask & (1 << i))
                list += (list.empty() ? "" : ",") + std::string(dayNames[i]);
        return list;
    };
    // BYSETPOS picks from the whole set of days in the period, so mask 62 with instance 5 gives
    // -1, the last working day of the month.
    auto setPosition = [&]() { return std::to_string(f.instance >= 5 || f.instance <= 0 ? -1 : f.instance); };
    LONG interval = f.interval > 0 ? f.interval : 1;
    std::string rule;
    switch (f.type) {
    case 0:
        rule = "FREQ=DAILY";
        break;
    case 2:
        rule = "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(f.dayOfMonth > 0 ? f.dayOfMonth : c.day);
        break;
    case 3:
        rule = "FREQ=MONTHLY;BYDAY=" + days(f.dayOfWeekMask) + ";BYSETPOS=" + setPosition();
        break;
    case 5:
        rule = "FREQ=YEARLY;BYMONTH=" + std::to_string(f.monthOfYear > 0 ? f.monthOfYear : c.month) +
               ";BYMONTHDAY=" + std::to_string(f.dayOfMonth > 0 ? f.dayOfMonth : c.day);
        break;
    case 6:
        // Month 11, mask 16 and instance 4 give FREQ=YEARLY;BYMONTH=11;BYDAY=TH;BYSETPOS=4.
        rule = "FREQ=YEARLY;BYMONTH=" + std::to_string(f.monthOfYear > 0 ? f.monthOfYear : c.month) +
               ";BYDAY=" + days(f.dayOfWeekMask) + ";BYSETPOS=" + setPosition();
        break;
    default:
        rule = "FREQ=WEEKLY;BYDAY=" + days(f.dayOfWeekMask);
        break;
    }
    if (interval != 1)
        rule += ";INTERVAL=" + std::to_string(interval);
    // A rule may carry COUNT or UNTIL but not both; a positive occurrence count wins over the end
    // date.
    if (!f.noEndDate && f.occurrences > 0) {
        rule += ";COUNT=" + std::to_string(f.occurrences);
    } else if (!f.noEndDate) {
        CivilTime e = civilFromSeconds(f.patternEnd);
        char until[32];
        // The last second of the day keeps an occurrence on the final day, whatever its time.
        std::snprintf(until, sizeof until, "%04d%02d%02dT235959", e.year, e.month, e.day);
        rule += ";UNTIL=" + std::string(until);
    }
    return rule;
}

namespace {

// Leaves f untouched when the rule does not parse; otherwise resets it first, so parts absent from
// the rule read as defaults.
bool readFields(const std::string& rule, RecurrenceFields& f) {
    icalrecurrencetype r;
    if (!parse(rule, r))
        return false;
    f = RecurrenceFields{};
    f.interval = r.interval > 0 ? r.interval : 1;
    LONG mask = 0;
    int position = 0;
    // Each entry packs a weekday and an optional position: 2TU sets mask bit 2 (value 4) and
    // position 2, and -1FR sets bit 5 and position -1, which becomes instance 5.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        int day = static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[i]));
        if (day >= 1 && day <= 7)
            mask |= 1 << (day - 1);
        if (int p = icalrecurrencetype_day_position(r.by_day[i]))
            position = p;
    }
    if (r.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX)
        position = r.by_set_pos[0];
    int monthDay = r.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX ? r.by_month_day[0] : 0;
    int month = r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX ? r.by_month[0] : 0;
    f.dayOfWeekMask = mask;
    f.dayOfMonth = monthDay > 0 ? monthDay : 0;
    f.monthOfYear = month;
    f.instance = position < 0 ? 5 : position;
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        f.type = 0;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        f.type = 1;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        // The positional types need both a weekday and a position; with either missing, the rule
        // reads as a day-of-month pattern.
        f.type = mask && position ? 3 : 2;
        break;
    case ICAL_YEARLY_RECURRENCE:
        f.type = mask && position ? 6 : 5;
        break;
    default:
        f.type = 0; // finer than daily: the nearest pattern the device knows
        break;
    }
    if (r.count > 0) {
        f.noEndDate = false;
        f.occurrences = r.count;
    } else if (!icaltime_is_null_time(r.until)) {
        f.noEndDate = false;
        // Cutting to midnight undoes the T235959 that ruleFromFields appends, so an end date
        // survives the round trip.
        f.patternEnd = startOfDay(fromIcal(r.until).value_or(0));
    }
    return true;
}

} // namespace

bool fieldsFromRule(const std::string& rule, RecurrenceFields& f) {
    // Every found occurrence of a series reads its pattern, and libical's parser was most of
    // building one: each thread keeps the fields of the rules it read (a calendar has a few
    // hundred), forgotten all at once when there are too many.
    struct Read {
        bool ok;
        RecurrenceFields fields;
    };
    thread_local std::unordered_map<std::string, Read> known;
    if (auto it = known.find(rule); it != known.end()) {
        if (it->second.ok)
            f = it->second.fields;
        return it->second.ok;
    }
    // Clearing comes before the insert, so the map never holds more than 4096 rules.
    if (known.size() >= 4096)
        known.clear();
    // Failures are remembered as well, so a bad rule is parsed once per thread until the map is
    // cleared, and the caller's f stays unchanged.
    Read read{false, {}};
    read.ok = readFields(rule, read.fields);
    known.emplace(rule, read);
    if (read.ok)
        f = read.fields;
    return read.ok;
}

bool expandRule(const std::string& rule, LocalSeconds first, Expansion& expansion) {
    expansion = Expansion{};
    icalrecurrencetype r;
    if (!parse(rule, r))
        return false;
    icalrecur_iterator* iterator = icalrecur_iterator_new(r, floatingIcalTime(first));
    if (!iterator) {
        icalerror_clear_errno();
        return false;
    }
    CivilTime c = civilFromSeconds(first);
    // A first start in June 2024 gives a horizon of 1 January 2224.
    LocalSeconds horizon =
        secondsFromCivil({std::min(c.year + horizonYears, 9999), 1, 1, 0, 0, 0}).value_or(first);
    // Goes in even when the rule does not match it: a Wednesday start with
    // FREQ=WEEKLY;BYDAY=MO;COUNT=3 collects three Mondays after it, and the trim at the end cuts
    // the four starts to three.
    expansion.starts.push_back(first);
    for (;;) {
        icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next))
            break;
        auto seconds = fromIcal(next);
        // Passing the horizon marks the list as truncated; a time that cannot be converted just
        // ends it.
        if (!seconds || *seconds > horizon) {
            expansion.truncated = seconds.has_value();
            break;
        }
        if (*seconds <= first)
            continue; // the first start is always the series' own
        // Checked only once a further start is in hand, so a rule that gives exactly
        // maxOccurrences starts is not marked truncated.
        if (expansion.starts.size() >= maxOccurrences) {
            expansion.truncated = true;
            break;
        }
        expansion.starts.push_back(*seconds);
    }
    // Every loop exit is a break that leads here; a return inside the loop would leak the
    // iterator.
    icalrecur_iterator_free(iterator);
    icalerror_clear_errno();
    // A COUNT counts the first start, which the iterator may not have given itself.
    if (r.count > 0 && expansion.starts.size() > static_cast<std::size_t>(r.count))
        expansion.starts.resize(static_cast<std::size_t>(r.count));
    return true;
}

} // namespace poom
