#include "poom/series_expansion.h"

#include <libical/ical.h>

#include <limits>
#include <memory>

#include "poom/direct_rule.h"
#include "poom/ical_time.h"
#include "poom/zone_clock.h"

namespace poom {

namespace {

// Zones lie at most 26 hours apart: a window widened by two days in the series' own wall-clock
// time holds every start that converts into the window. Where the window's ends convert, three
// hours either side cover a daylight-saving change at either end.
constexpr LocalSeconds zoneSlack = 2 * secondsPerDay;
constexpr LocalSeconds changeSlack = 3 * 3600;

std::optional<LocalSeconds> fromIcal(const icaltimetype& t) {
    if (icaltime_is_null_time(t))
        return std::nullopt;
    return secondsFromCivil(
        {t.year, t.month, t.day, t.is_date ? 0 : t.hour, t.is_date ? 0 : t.minute, t.is_date ? 0 : t.second});
}

struct IteratorDeleter {
    void operator()(icalrecur_iterator* i) const { icalrecur_iterator_free(i); }
};
using Iterator = std::unique_ptr<icalrecur_iterator, IteratorDeleter>;

// The series' rule as libical runs it, with its zones.
struct Run {
    icalrecurrencetype rule;
    LocalSeconds ownStart = 0; // the first start in the series' own wall-clock time
    bool convert = false;
    ZoneClock own, device;

    std::optional<LocalSeconds> toDevice(LocalSeconds wall) const {
        return convert ? convertWallClock(wall, own, device) : std::optional(wall);
    }
    // A device time's wall-clock time in the series' zone, widened by `slack` towards `side`.
    LocalSeconds toOwn(LocalSeconds deviceWall, LocalSeconds side) const {
        if (!convert)
            return deviceWall;
        std::optional<LocalSeconds> wall = convertWallClock(deviceWall, device, own);
        return wall ? *wall + side * changeSlack : deviceWall + side * zoneSlack;
    }
};

bool prepare(const SeriesDefinition& s, Run& run) {
    if (s.rule.empty() || s.rule.size() > 1024)
        return false;
    icalerror_set_errors_are_fatal(0);
    icalerror_clear_errno();
    run.rule = icalrecurrencetype_from_string(s.rule.c_str());
    bool ok = run.rule.freq != ICAL_NO_RECURRENCE && icalerrno == ICAL_NO_ERROR;
    icalerror_clear_errno();
    if (!ok)
        return false;
    // UNTIL as a date includes that day, whatever the start's time of day.
    if (!icaltime_is_null_time(run.rule.until) && run.rule.until.is_date) {
        run.rule.until.is_date = 0;
        run.rule.until.hour = 23;
        run.rule.until.minute = 59;
        run.rule.until.second = 59;
    }
    // A stored UNTIL is a wall-clock time of the series' own zone.
    run.rule.until.zone = nullptr;
    if (run.rule.count > maxCountedOccurrences)
        run.rule.count = 0;
    run.convert = !s.allDay && !s.zone.empty();
    run.ownStart = s.start;
    if (run.convert) {
        std::optional<ZoneClock> own = ZoneClock::named(s.zone);
        run.convert = own.has_value();
        if (own) {
            run.own = *own;
            run.device = ZoneClock::forStored(s.deviceZone);
            auto start = convertWallClock(s.start, run.device, run.own);
            if (!start)
                return false;
            run.ownStart = *start;
        }
    }
    if (run.rule.count > 0 && s.countedLast) {
        std::optional<LocalSeconds> last =
            run.convert ? convertWallClock(*s.countedLast, run.device, run.own) : s.countedLast;
        if (last) {
            run.rule.count = 0;
            run.rule.until = floatingIcalTime(*last);
        }
    }
    return true;
}

Iterator iteratorFrom(const icalrecurrencetype& rule, LocalSeconds start) {
    Iterator iterator(icalrecur_iterator_new(rule, floatingIcalTime(start)));
    icalerror_clear_errno();
    return iterator;
}

LocalSeconds unitSeconds(icalrecurrencetype_frequency freq) {
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return 60;
    case ICAL_HOURLY_RECURRENCE:
        return 3600;
    default:
        return 0;
    }
}

// libical finds a rule's next start by trying each of its steps in turn up to its year limit:
// seconds of work for one call when a rule's parts never meet at its frequency (every hour of 30
// February). A search that needs nothing after `wallLimit` ends the rule there.
icalrecurrencetype endingBy(icalrecurrencetype rule, LocalSeconds wallLimit) {
    std::optional<LocalSeconds> until = fromIcal(rule.until);
    if (!until || *until > wallLimit)
        rule.until = floatingIcalTime(wallLimit);
    return rule;
}

// How far `steps` of a rule every N seconds, minutes, hours or days reach from its first start;
// none for coarser rules, whose steps libical takes quickly enough up to its limit.
std::optional<LocalSeconds> reachOf(const Run& run, long long steps) {
    LocalSeconds unit = run.rule.freq == ICAL_DAILY_RECURRENCE ? secondsPerDay : unitSeconds(run.rule.freq);
    if (unit == 0)
        return std::nullopt;
    long long interval = run.rule.interval > 0 ? run.rule.interval : 1, span = 0, reach = 0;
    if (__builtin_mul_overflow(unit * interval, steps, &span) ||
        __builtin_add_overflow(run.ownStart, span, &reach))
        return std::nullopt;
    return reach;
}

// The steps a search for the next start takes at most where no window bounds it: a rule whose
// second start lies further away is taken for one that gives none.
constexpr long long searchSteps = 100000;

// An iterator whose first results lie shortly before `wallFrom` instead of at the first start.
// Without a COUNT the occurrences after a point do not depend on how many came before, so the
// rule can start there: libical moves a daily or coarser rule itself; a finer one starts on its
// own lattice of steps (every INTERVAL units from the first start). Whatever it gives before the
// window is skipped by the caller.
Iterator iteratorNear(const Run& run, LocalSeconds wallFrom) {
    Iterator iterator = iteratorFrom(run.rule, run.ownStart);
    if (!iterator || run.rule.count > 0 || wallFrom <= run.ownStart)
        return iterator;
    if (LocalSeconds unit = unitSeconds(run.rule.freq)) {
        LocalSeconds step = unit * (run.rule.interval > 0 ? run.rule.interval : 1);
        LocalSeconds moved = run.ownStart + (wallFrom - run.ownStart) / step * step;
        Iterator near = iteratorFrom(run.rule, moved);
        return near ? std::move(near) : std::move(iterator);
    }
    if (wallFrom - secondsPerDay <= run.ownStart)
        return iterator;
    if (run.rule.freq == ICAL_WEEKLY_RECURRENCE && run.rule.interval > 1) {
        // libical finds each week of a rule every N weeks by counting weeks from the first
        // start, about a millisecond a step eighty years on. The rule's weeks are the same from
        // any start whole periods of N weeks later (same weekday and time, same week
        // boundaries), so it starts from such a point at least one period before the window:
        // whatever the first week from a new start gives differently lies before the window.
        const LocalSeconds period = 7 * secondsPerDay * run.rule.interval;
        const std::int64_t periods = (wallFrom - run.ownStart) / period - 1;
        if (periods <= 0)
            return iterator;
        Iterator near = iteratorFrom(run.rule, run.ownStart + periods * period);
        return near ? std::move(near) : std::move(iterator);
    }
    if (icalrecur_iterator_set_start(iterator.get(),
                                     floatingIcalTime(startOfDay(wallFrom - secondsPerDay)))) {
        icalerror_clear_errno();
        return iterator;
    }
    icalerror_clear_errno();
    return iteratorFrom(run.rule, run.ownStart);
}

} // namespace

bool expandSeries(const SeriesDefinition& series, LocalSeconds from, LocalSeconds to, std::size_t limit,
                  const std::function<bool(LocalSeconds)>& each) {
    Run run;
    if (!prepare(series, run))
        return false;
    std::size_t given = 0;
    if (series.start >= from && series.start < to) {
        if (limit == 0 || !each(series.start))
            return true;
        ++given;
    }
    LocalSeconds wallFrom = run.toOwn(from, -1), wallTo = run.toOwn(to, 1);
    if (wallTo <= run.ownStart)
        return true;
    if (std::optional<DirectRule> direct = DirectRule::of(run.rule, run.ownStart)) {
        // A COUNT counts from the first start, which is the first of them.
        long long counted = 1;
        direct->starts(run.rule.count > 0 ? run.ownStart : wallFrom, wallTo, [&](LocalSeconds wall) {
            if (given >= limit || (run.rule.count > 0 && ++counted > run.rule.count))
                return false;
            if (wall < wallFrom)
                return true;
            std::optional<LocalSeconds> start = run.toDevice(wall);
            if (!start || *start < from || *start >= to)
                return true;
            ++given;
            return each(*start);
        });
        return true;
    }
    // Nothing after the window is wanted: libical's search for a next start ends there. (A rule
    // still counted from its first start keeps its COUNT alone, as RFC 5545 has it.)
    if (run.rule.count == 0)
        run.rule = endingBy(run.rule, wallTo);
    Iterator iterator = iteratorNear(run, wallFrom);
    if (!iterator)
        return true; // the rule gives nothing besides the first start
    // Counting runs from the first start; anything else starts near the window, so the steps
    // taken are about what the window holds (libical's own search for the next match is bounded
    // by its own year limit).
    long long counted = 1;
    const long long mostSteps = run.rule.count > 0 ? run.rule.count + static_cast<long long>(limit) * 4 + 1000
                                                   : static_cast<long long>(limit) * 4 + 100000;
    for (long long steps = 0; steps < mostSteps && given < limit; ++steps) {
        std::optional<LocalSeconds> wall = fromIcal(icalrecur_iterator_next(iterator.get()));
        if (!wall || *wall > wallTo)
            break;
        if (*wall <= run.ownStart)
            continue; // the first start is always the series' own
        if (run.rule.count > 0 && ++counted > run.rule.count)
            break;
        if (*wall < wallFrom)
            continue;
        std::optional<LocalSeconds> start = run.toDevice(*wall);
        if (!start || *start < from || *start >= to)
            continue;
        ++given;
        if (!each(*start))
            break;
    }
    icalerror_clear_errno();
    return true;
}

std::optional<LocalSeconds> lastStart(const SeriesDefinition& given) {
    SeriesDefinition series = given;
    series.countedLast.reset();
    Run run;
    if (!prepare(series, run))
        return series.start;
    std::optional<DirectRule> direct = DirectRule::of(run.rule, run.ownStart);
    if (!direct && run.rule.count > 0)
        if (std::optional<LocalSeconds> reach = reachOf(run, searchSteps * (run.rule.count + 1)))
            run.rule = endingBy(run.rule, *reach);
    Iterator iterator = direct ? nullptr : iteratorFrom(run.rule, run.ownStart);
    if (!direct && !iterator)
        return series.start;
    if (run.rule.count > 0) {
        LocalSeconds last = run.ownStart;
        long long counted = 1;
        if (direct) {
            direct->starts(run.ownStart, std::numeric_limits<LocalSeconds>::max(), [&](LocalSeconds wall) {
                last = wall;
                return ++counted < run.rule.count;
            });
        } else {
            for (long long steps = 0; steps < maxCountedOccurrences * 4 && counted < run.rule.count;
                 ++steps) {
                std::optional<LocalSeconds> wall = fromIcal(icalrecur_iterator_next(iterator.get()));
                if (!wall)
                    break;
                if (*wall <= run.ownStart)
                    continue;
                last = *wall;
                ++counted;
            }
            icalerror_clear_errno();
        }
        if (counted < run.rule.count && counted > 1)
            return std::nullopt; // the rule ends before the count (libical gave up): treat as open
        return run.toDevice(last);
    }
    if (!icaltime_is_null_time(run.rule.until)) {
        std::optional<LocalSeconds> until = fromIcal(run.rule.until);
        if (!until)
            return std::nullopt;
        // No start lies after UNTIL; in the device's zone it may lie up to a day later.
        std::optional<LocalSeconds> converted = run.toDevice(*until);
        return converted ? std::optional(std::max(*converted, series.start)) : std::nullopt;
    }
    return std::nullopt;
}

bool repeats(const SeriesDefinition& series) {
    Run run;
    if (!prepare(series, run))
        return false;
    if (std::optional<DirectRule> direct = DirectRule::of(run.rule, run.ownStart)) {
        bool another = false;
        direct->starts(run.ownStart, std::numeric_limits<LocalSeconds>::max(), [&](LocalSeconds) {
            another = true;
            return false;
        });
        return another && run.rule.count != 1;
    }
    if (std::optional<LocalSeconds> reach = reachOf(run, searchSteps))
        run.rule = endingBy(run.rule, *reach);
    Iterator iterator = iteratorFrom(run.rule, run.ownStart);
    if (!iterator)
        return false;
    for (int steps = 0; steps < 1000; ++steps) {
        std::optional<LocalSeconds> wall = fromIcal(icalrecur_iterator_next(iterator.get()));
        if (!wall)
            break;
        if (*wall > run.ownStart) {
            icalerror_clear_errno();
            return run.rule.count != 1;
        }
    }
    icalerror_clear_errno();
    return false;
}

} // namespace poom
