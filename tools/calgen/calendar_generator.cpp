/*
 * Writes a random but repeatable iCalendar file of single appointments, repeating series with
 * exceptions, and tasks. The items are drawn in that order from one seeded random source into a
 * buffer, which also settles which time zones are needed; then the header, those zones and the
 * buffer go to the output. Because the draws share one sequence, adding, removing or reordering
 * one changes what is drawn after it. SeriesRule both writes a rule as text and works out its
 * occurrences, and the series code relies on the two agreeing when it picks the dates to delete or
 * move.
 */
#include "calendar_generator.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "vocabulary.h"

namespace calgen {

namespace {

using std::chrono::days;
using Frequency = SeriesRule::Frequency;

// Every item gets the same stamp, so that the file depends on the options alone.
constexpr const char* stamp = "20240101T000000Z";

// A repeated value is a weight: 60 fills three of the ten entries, 180 only one.
const std::array durations = std::to_array<int>({15, 30, 30, 45, 60, 60, 60, 90, 120, 180});
// iCalendar priorities: 1-4 high, 5 normal, 6-9 low, 0 undefined.
const std::array priorities = std::to_array<int>({1, 1, 2, 5, 5, 5, 5, 9, 9, 0});
// The index is the weekday number and also the bit in a weekday mask: Monday is 0, Sunday 6.
const std::array weekdayNames = std::to_array<const char*>({"MO", "TU", "WE", "TH", "FR", "SA", "SU"});
// The last weekday of the month is -1; there is no 5, since not every month has a fifth one.
const std::array positions = std::to_array<int>({1, 2, 2, 3, 4, -1, -1});

// The minus sign puts the alarm before the time it relates to: 15 gives -PT15M.
std::string minutesText(int minutes) {
    return "-PT" + std::to_string(minutes) + "M";
}

// The position goes in front of each day: mask 0x12 gives "2TU,2FR" with position 2 and "TU,FR"
// with position 0.
std::string weekdayList(unsigned mask, int position) {
    std::string list;
    for (int weekday = 0; weekday < 7; ++weekday) {
        if ((mask & (1u << weekday)) == 0)
            continue;
        if (!list.empty())
            list += ',';
        if (position != 0)
            list += std::to_string(position);
        list += weekdayNames[static_cast<std::size_t>(weekday)];
    }
    return list;
}

// Counts calendar months and ignores the day: from any day of November 2024 to any day of February
// 2026 is 24 + 2 - 11 = 15.
int monthsBetween(const std::chrono::year_month_day& from, const std::chrono::year_month_day& to) {
    return (static_cast<int>(to.year()) - static_cast<int>(from.year())) * 12 +
           static_cast<int>(static_cast<unsigned>(to.month())) -
           static_cast<int>(static_cast<unsigned>(from.month()));
}

// Whether the date is the position's weekday of its month: the 2nd (position 2), the last (-1).
bool atPosition(const std::chrono::year_month_day& date, int position) {
    // Only the place in the month is tested here; the caller checks the weekday. Position 2 covers
    // the days 8 to 14, as (8 - 1) / 7 + 1 and (14 - 1) / 7 + 1 are both 2.
    const unsigned day = static_cast<unsigned>(date.day());
    if (position > 0)
        return (day - 1) / 7 + 1 == static_cast<unsigned>(position);
    // A position that is not positive means the last seven days: in a month of 30 days, the 24th
    // onwards.
    const unsigned length = static_cast<unsigned>((date.year() / date.month() / std::chrono::last).day());
    return day + 7 > length;
}

// How the series' kinds are mixed, in percent.
struct KindShare {
    // The shares of all rows must add up to 100, because writeSeries() walks the table with a draw
    // from 0 to 99.
    int percent;
    int openPercent; // the share of them without an end
};
constexpr int kindCount = 10;
// The row number is cast to a SeriesKind and back, so the rows must stay in the order of that
// enumeration.
const std::array<KindShare, kindCount> kindShares = {{
    {12, 20}, // daily, some every second day
    {8, 40},  // working days: WEEKLY;BYDAY=MO,TU,WE,TH,FR
    {22, 50}, // weekly on one day, some every second week
    {12, 50}, // weekly on several days, half of them every second week
    {10, 50}, // monthly on a day of the month, some quarterly
    {10, 50}, // monthly by position: the 2nd Tuesday, the last Friday
    {14, 90}, // yearly all-day: birthdays and anniversaries
    {3, 90},  // yearly at a time, some by position (the 4th Thursday of November)
    {5, 50},  // all-day every week or month (home office on Fridays, payday)
    {4, 50},  // overnight every week (on call)
}};

} // namespace

// Parts left at their zero value are not written, so a plain yearly rule is just FREQ=YEARLY and
// takes its date from DTSTART.
std::string SeriesRule::text() const {
    static const char* const names[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    std::string rule = std::string("FREQ=") + names[static_cast<int>(frequency)];
    if (writeWeekStart)
        rule += std::string(";WKST=") + weekdayNames[static_cast<std::size_t>(weekStart)];
    if (interval > 1)
        rule += ";INTERVAL=" + std::to_string(interval);
    // The position is written in one of two places: the second Tuesday is BYDAY=2TU, or
    // BYDAY=TU;BYSETPOS=2. Both mean the same as long as the mask holds a single weekday, as it
    // does wherever writeSeries() sets a position.
    if (weekdays != 0)
        rule += ";BYDAY=" + weekdayList(weekdays, setPosition ? 0 : position);
    if (setPosition)
        rule += ";BYSETPOS=" + std::to_string(position);
    if (monthDay != 0)
        rule += ";BYMONTHDAY=" + std::to_string(monthDay);
    if (month != 0)
        rule += ";BYMONTH=" + std::to_string(month);
    return rule;
}

// The start anchors the interval and supplies whatever the rule leaves open. The month field is
// not compared: a yearly rule takes its month from the start, so the start must lie in the month
// that the rule names.
bool SeriesRule::matches(Day first, Day day) const {
    const std::chrono::year_month_day start{first}, date{day};
    const auto onWeekday = [&] { return (weekdays & (1u << weekdayIndex(day))) != 0; };
    // The day in the month: BYMONTHDAY, a position, or the start's day of the month.
    const auto inMonth = [&] {
        if (monthDay != 0)
            return static_cast<unsigned>(date.day()) == monthDay;
        if (position != 0)
            return onWeekday() && atPosition(date, position);
        // Months without the start's day are skipped, not shortened: a yearly series from 29
        // February occurs in leap years only.
        return date.day() == start.day();
    };
    switch (frequency) {
    case Frequency::Daily:
        return (day - first).count() % interval == 0;
    case Frequency::Weekly: {
        // Goes back to the first day of the week that holds the day. For a Sunday, a Monday start
        // gives (6 - 0 + 7) % 7 = 6 days back, but a Sunday start gives 0, so the same Sunday can
        // fall into a different week of a two-week rhythm.
        const auto weekOf = [&](Day d) { return d - days{(weekdayIndex(d) - weekStart + 7) % 7}; };
        return onWeekday() && ((weekOf(day) - weekOf(first)).count() / 7) % interval == 0;
    }
    case Frequency::Monthly:
        return monthsBetween(start, date) % interval == 0 && inMonth();
    // A multiple of twelve months also forces the month to be the start's own.
    case Frequency::Yearly:
        return monthsBetween(start, date) % (12 * interval) == 0 && inMonth();
    }
    return false;
}

// Tests day by day from the start. The end is inclusive, and a count of 0 sets no limit, so the
// end alone stops the loop then. The start is listed only if it matches the rule.
std::vector<Day> SeriesRule::occurrences(Day first, int count, Day until) const {
    std::vector<Day> result;
    for (Day day = first; day <= until && (count == 0 || static_cast<int>(result.size()) < count);
         day += days{1})
        if (matches(first, day))
            result.push_back(day);
    return result;
}

// Both ends belong to the calendar: three years from 2025 run from 1 January 2025 to 31 December
// 2027.
CalendarGenerator::CalendarGenerator(const GeneratorOptions& options)
    : options_(options), random_(options.seed), first_(makeDay(options.firstYear, 1, 1)),
      last_(makeDay(options.firstYear + options.years - 1, 12, 31)) {}

GeneratorCounts CalendarGenerator::write(std::ostream& out) {
    counts_ = {};
    // placement() sets these flags by zone index, so the list needs its full size before the first
    // item is written.
    zonesUsed_.assign(timeZones().size(), false);
    // The items first, so that the calendar carries the VTIMEZONE blocks of the zones they use,
    // ahead of them as exporters write them.
    std::ostringstream items;
    ContentWriter body(items);
    for (int i = 0; i < options_.appointments; ++i)
        writeAppointment(body, i);
    for (int i = 0; i < options_.series; ++i)
        writeSeries(body, i);
    for (int i = 0; i < options_.tasks; ++i)
        writeTask(body, i);

    // Only now are the zone flags final, so the output proper starts here.
    ContentWriter w(out);
    w.raw("BEGIN", "VCALENDAR");
    w.raw("VERSION", "2.0");
    w.raw("PRODID", "-//Daywarden//calgen//EN");
    w.raw("CALSCALE", "GREGORIAN");
    for (std::size_t i = 0; i < timeZones().size(); ++i)
        if (zonesUsed_[i] && timeZones()[i].writesBlock)
            writeTimeZone(w, timeZones()[i]);
    out << items.view();
    w.raw("END", "VCALENDAR");
    return counts_;
}

// The kind keeps event 3 and task 3 apart, and the seed keeps calendars of different seeds apart:
// event 3 of seed 7 is event-3-7@calgen.
std::string CalendarGenerator::uid(const char* kind, int index) const {
    return std::string(kind) + "-" + std::to_string(index) + "-" + std::to_string(options_.seed) + "@calgen";
}

std::string CalendarGenerator::person() {
    return random_.pick(vocabulary::people());
}

Day CalendarGenerator::randomDay() {
    return first_ + days{random_.between(0, static_cast<int>((last_ - first_).count()))};
}

// Quarter hours from 28 to 75, that is from 07:00 to 18:45.
int CalendarGenerator::workingMinute() {
    return random_.between(7 * 4, 18 * 4 + 3) * 15;
}

// Choosing a zone also marks it as used, so a placement should be drawn only for an item that is
// written with it.
Placement CalendarGenerator::placement() {
    // Percent of timed items: floating, UTC, then each zone in the order of timeZones().
    static constexpr std::array<int, 7> zoneShares = {30, 12, 6, 6, 6, 3, 2};
    static constexpr int floatingShare = 20, utcShare = 15;
    // The zone shares add up to the 65 percent left by the other two. A draw of 70 becomes 50,
    // then 35; taking off the first zone's 30 leaves 5, which is below 12, so the second zone is
    // chosen.
    int draw = random_.between(0, 99);
    if (draw < floatingShare)
        return {};
    draw -= floatingShare;
    if (draw < utcShare)
        return {TimeForm::Utc, nullptr};
    draw -= utcShare;
    std::size_t zone = 0;
    // The last zone is never subtracted, so the index stays inside the table even if the shares
    // add up to less.
    while (zone + 1 < zoneShares.size() && draw >= zoneShares[zone])
        draw -= zoneShares[zone++];
    zonesUsed_[zone] = true;
    return {TimeForm::Zoned, &timeZones()[zone]};
}

void CalendarGenerator::writeAlarm(ContentWriter& w, int minutesBefore, bool beforeDue) {
    w.raw("BEGIN", "VALARM");
    w.raw("ACTION", "DISPLAY");
    w.text("DESCRIPTION", "Reminder");
    // A trigger relates to the start unless told otherwise; for a task, RELATED=END ties it to
    // DUE, which works without a DTSTART.
    w.raw(beforeDue ? "TRIGGER;RELATED=END" : "TRIGGER", minutesText(minutesBefore));
    w.raw("END", "VALARM");
}

void CalendarGenerator::writeDetails(ContentWriter& w, int locationChance, int noteChance,
                                     int categoryChance) {
    if (random_.percent(locationChance))
        w.text("LOCATION", random_.pick(vocabulary::locations()));
    if (random_.percent(noteChance))
        w.text("DESCRIPTION", vocabulary::fill(random_.pick(vocabulary::notes()), person()));
    // One to two categories; a second draw equal to the first is dropped, so that the list names
    // none twice.
    if (random_.percent(categoryChance)) {
        std::vector<std::string> chosen{random_.pick(vocabulary::categories())};
        if (random_.percent(25)) {
            const std::string& second = random_.pick(vocabulary::categories());
            if (second != chosen.front())
                chosen.push_back(second);
        }
        w.textList("CATEGORIES", chosen);
    }
}

void CalendarGenerator::writeAppointment(ContentWriter& w, int index) {
    w.raw("BEGIN", "VEVENT");
    w.raw("UID", uid("event", index));
    w.raw("DTSTAMP", stamp);
    Day day = randomDay();
    // Of a hundred appointments about 5 are all-day, 5 overnight and 90 at a time of the day.
    const int kind = random_.between(0, 99);
    bool isPrivate = false;
    if (kind < 5) {
        const int length = random_.percent(70) ? 1 : random_.between(2, 5);
        w.text("SUMMARY", vocabulary::fill(random_.pick(vocabulary::allDaySubjects()), person()));
        w.raw("DTSTART;VALUE=DATE", dateText(day));
        // The end date is exclusive: one day on 3 March ends on 4 March.
        w.raw("DTEND;VALUE=DATE", dateText(day + days{length}));
        w.raw("TRANSP", "TRANSPARENT");
    } else if (kind < 10) {
        // Overnight: from the evening into the next day; some end exactly at midnight.
        const Placement where = placement();
        // Half hours from 38 to 47, so from 19:00 to 23:30.
        const LocalTime start{day, random_.between(38, 47) * 30};
        // Kinds 5 to 7 last three to twelve hours; 8 and 9 stop at minute 0 of the next day.
        const LocalTime end =
            kind < 8 ? start.plusMinutes(random_.between(6, 24) * 30) : LocalTime{day + days{1}, 0};
        w.text("SUMMARY", random_.pick(vocabulary::overnightSubjects()));
        writeTime(w, "DTSTART", where, start);
        writeTime(w, "DTEND", where, existingTime(where, end));
    } else {
        // Most appointments fall on working days.
        const int weekday = weekdayIndex(day);
        // Saturday (5) goes back one day and Sunday (6) two, both to Friday.
        if (weekday >= 5 && random_.percent(70))
            day -= days{weekday - 4};
        isPrivate = random_.percent(25);
        const std::string& pattern =
            random_.pick(isPrivate ? vocabulary::privateSubjects() : vocabulary::meetingSubjects());
        const Placement where = placement();
        const LocalTime start{day, workingMinute()};
        w.text("SUMMARY", vocabulary::fill(pattern, person()));
        writeTime(w, "DTSTART", where, start);
        writeTime(w, "DTEND", where, start.plusMinutes(random_.pick(std::span<const int>(durations))));
        if (random_.percent(5))
            w.raw("STATUS", "TENTATIVE");
    }
    writeDetails(w, 60, 20, 50);
    // Private subjects are marked only some of the time, so the class cannot be told from the
    // subject.
    if (isPrivate && random_.percent(30))
        w.raw("CLASS", "PRIVATE");
    if (random_.percent(30))
        writeAlarm(w, random_.percent(50) ? 15 : 60);
    w.raw("END", "VEVENT");
    ++counts_.appointments;
}

// Works in three stages: choose a rule and a start that fits it, list the occurrences to pick
// exceptions from, then write the series followed by one event for each moved occurrence.
void CalendarGenerator::writeSeries(ContentWriter& w, int index) {
    SeriesKind kind = SeriesKind::Daily;
    // Each step takes off the share of the row passed: a draw of 25 becomes 13, then 5, which is
    // below 22, so row 2, weekly, is chosen.
    for (int draw = random_.between(0, 99), k = 0; k < kindCount; draw -= kindShares[k++].percent)
        if (draw < kindShares[k].percent) {
            kind = static_cast<SeriesKind>(k);
            break;
        }
    // Starts leave a quarter of a year before the calendar's end, so that every rule repeats.
    Day first =
        first_ + days{random_.between(0, std::max(0, static_cast<int>((last_ - first_).count()) - 90))};
    // Moves the start forward to the first day that fits. DTSTART has to be an occurrence itself,
    // or COUNT and the list of starts would disagree. With the day as its own anchor the interval
    // always fits, so only the weekday and position decide.
    const auto moveTo = [&](const SeriesRule& rule) {
        while (!rule.matches(first, first))
            first += days{1};
    };
    SeriesRule rule;
    bool allDay = false, overnight = false;
    // Every kind draws both a count and a span; the choice of ending below decides which is used,
    // if either.
    int count = 0, span = 0; // span: days to UNTIL
    switch (kind) {
    case SeriesKind::Daily:
        rule.interval = random_.percent(80) ? 1 : 2;
        count = random_.between(5, 60);
        span = random_.between(7, 120);
        break;
    case SeriesKind::WorkingDays:
        rule.frequency = Frequency::Weekly;
        // Bits 0 to 4, Monday to Friday.
        rule.weekdays = 0x1F;
        moveTo(rule);
        count = random_.between(10, 200);
        span = random_.between(30, 365);
        break;
    case SeriesKind::Weekly:
    case SeriesKind::Overnight:
        rule.frequency = Frequency::Weekly;
        rule.interval = random_.percent(80) ? 1 : 2;
        // Taken from the start, so the start fits without being moved.
        rule.weekdays = 1u << weekdayIndex(first);
        overnight = kind == SeriesKind::Overnight;
        count = random_.between(4, 104);
        span = random_.between(30, 730);
        break;
    case SeriesKind::WeeklySeveral: {
        rule.frequency = Frequency::Weekly;
        rule.weekdays = 1u << weekdayIndex(first);
        // An extra day may hit one already in the mask, so the series has one to three weekdays.
        for (int more = random_.between(1, 2); more > 0; --more)
            rule.weekdays |= 1u << (random_.percent(80) ? random_.between(0, 4) : random_.between(5, 6));
        if (random_.percent(50)) {
            // Every second week: where the week starts decides which Sundays belong to it.
            rule.interval = 2;
            rule.writeWeekStart = random_.percent(60);
            // Without WKST the week starts on Monday (0), the iCalendar default, so Sunday (6) may
            // only be chosen when it is also written.
            rule.weekStart = rule.writeWeekStart && random_.percent(50) ? 6 : 0;
        }
        count = random_.between(6, 100);
        span = random_.between(60, 730);
        break;
    }
    case SeriesKind::MonthlyByDay:
    case SeriesKind::AllDay: {
        allDay = kind == SeriesKind::AllDay;
        if (allDay && random_.percent(50)) {
            rule.frequency = Frequency::Weekly;
            rule.weekdays = 1u << weekdayIndex(first);
        } else {
            rule.frequency = Frequency::Monthly;
            rule.interval = random_.percent(85) ? 1 : 3;
            // Days 29 to 31 are missing from some months; keep every month's occurrence.
            const unsigned dayOfMonth = static_cast<unsigned>(std::chrono::year_month_day{first}.day());
            // From the 31st the start goes back three days to the 28th.
            if (dayOfMonth > 28)
                first -= days{dayOfMonth - 28};
            rule.monthDay = static_cast<unsigned>(std::chrono::year_month_day{first}.day());
        }
        count = random_.between(3, 36);
        span = random_.between(90, 1825);
        break;
    }
    case SeriesKind::MonthlyByPosition:
        rule.frequency = Frequency::Monthly;
        rule.interval = random_.percent(85) ? 1 : 3;
        rule.weekdays = 1u << random_.between(0, 4);
        rule.position = random_.pick(std::span<const int>(positions));
        rule.setPosition = random_.percent(25);
        // If the position has already passed in the start's month, the start moves on into the
        // next one.
        moveTo(rule);
        count = random_.between(3, 36);
        span = random_.between(90, 1825);
        break;
    case SeriesKind::YearlyAllDay:
    case SeriesKind::YearlyTimed: {
        rule.frequency = Frequency::Yearly;
        allDay = kind == SeriesKind::YearlyAllDay;
        const std::chrono::year_month_day date{first};
        // Form 0 leaves the date to DTSTART, 1 spells out month and day, and 2 uses a weekday
        // position. An all-day series that draws 2 keeps the plain form.
        const int form = random_.between(0, 2);
        if (form == 1) {
            rule.month = static_cast<unsigned>(date.month());
            rule.monthDay = static_cast<unsigned>(date.day());
        } else if (form == 2 && !allDay) {
            rule.month = static_cast<unsigned>(date.month());
            rule.weekdays = 1u << random_.between(0, 4);
            rule.position = random_.pick(std::span<const int>(positions));
            // The search begins at the 1st because the position may lie before the drawn day;
            // going on from there could reach the next month and contradict BYMONTH.
            first = Day{date.year() / date.month() / 1};
            moveTo(rule);
        }
        count = random_.between(2, 10);
        span = random_.between(730, 3650);
        break;
    }
    }

    const Placement where = allDay ? Placement{} : placement();
    // Overnight series run from 22:00 for eight hours, until 06:00.
    const LocalTime start{first, allDay ? 0 : overnight ? 22 * 60 : workingMinute()};
    // A whole day in minutes puts the end on the following date, as the exclusive DTEND of an
    // all-day event needs.
    const int minutes = allDay ? 24 * 60 : overnight ? 8 * 60 : random_.pick(std::span<const int>(durations));

    // Real calendars' series mostly have no end (a weekly meeting, a birthday). Which ones is
    // drawn from a source of its own, so that the shares stay what they are as kinds change.
    RandomSource endless(options_.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index));
    const bool open = endless.percent(kindShares[static_cast<std::size_t>(kind)].openPercent);
    Day until = last_;
    bool byUntil = random_.percent(50);
    if (open) {
        // An open series is still listed up to the calendar's end, so that it can have exceptions
        // too.
        count = 0;
        ++counts_.openSeries;
    } else if (byUntil) {
        count = 0;
        until = std::min(first + days{span}, last_);
    }
    // The list stops at the calendar's last day even where COUNT goes on past it, so exceptions
    // stay inside the calendar.
    std::vector<Day> starts = rule.occurrences(first, count, until);
    // A yearly series with a span of 730 days that is cut off by the calendar's end can be left
    // with its start alone.
    if (!open && starts.size() < 2) {
        // An end so close that nothing repeats: two occurrences by COUNT instead.
        byUntil = false;
        count = 2;
        until = last_;
        starts = rule.occurrences(first, count, until);
    }
    std::string ruleText = rule.text();
    if (!open && byUntil) {
        // With a zone or in UTC the end is a UTC time: the end of the last day in the series' zone.
        const LocalTime lastMinute{until, 23 * 60 + 59};
        ruleText += ";UNTIL=";
        // UNTIL has to be of the same kind as DTSTART: a plain date for all-day series, otherwise
        // a time. The last minute of the day keeps an occurrence on that day inside the series.
        if (allDay)
            ruleText += dateText(until);
        else if (where.form == TimeForm::Zoned)
            ruleText += utcValue(*where.zone, lastMinute, 59);
        else
            ruleText += timeValue(where, lastMinute, 59);
    } else if (!open) {
        ruleText += ";COUNT=" + std::to_string(count);
    }

    // Exceptions name occurrences after the first: some deleted, some moved.
    std::vector<Day> deleted, moved;
    // With three or more occurrences, an exception can be taken and the series still has its start
    // and others to show.
    if (starts.size() >= 3) {
        const auto pickOccurrence = [&] {
            // Index 0 is left out, so the occurrence that DTSTART names is never deleted or moved.
            return starts[static_cast<std::size_t>(random_.between(1, static_cast<int>(starts.size()) - 1))];
        };
        if (random_.percent(40)) {
            const int n = random_.between(1, 3);
            for (int i = 0; i < n; ++i)
                deleted.push_back(pickOccurrence());
        }
        if (random_.percent(35)) {
            const int n = random_.between(1, 2);
            for (int i = 0; i < n; ++i)
                moved.push_back(pickOccurrence());
        }
        // Picks can repeat. Sorting brings equal days together for unique() and is also what the
        // binary search below requires.
        std::sort(deleted.begin(), deleted.end());
        deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        // A day picked for both stays deleted; otherwise an override would replace an occurrence
        // that EXDATE has removed.
        std::erase_if(moved,
                      [&](Day day) { return std::binary_search(deleted.begin(), deleted.end(), day); });
    }

    // EXDATE and RECURRENCE-ID find an occurrence by its original start, so they carry the series'
    // own time and the same form as DTSTART.
    const auto when = [&](Day day) {
        return allDay ? dateText(day) : timeValue(where, LocalTime{day, start.minute});
    };
    const auto writeStart = [&](const char* name, LocalTime at) {
        if (allDay)
            w.raw(std::string(name) + ";VALUE=DATE", dateText(at.day));
        else
            writeTime(w, name, where, existingTime(where, at));
    };
    const std::string id = uid("series", index);
    const std::string subject =
        vocabulary::fill(random_.pick(kind == SeriesKind::YearlyAllDay ? vocabulary::yearlySubjects()
                                                                       : vocabulary::seriesSubjects()),
                         person());

    w.raw("BEGIN", "VEVENT");
    w.raw("UID", id);
    w.raw("DTSTAMP", stamp);
    w.text("SUMMARY", subject);
    writeStart("DTSTART", start);
    writeStart("DTEND", start.plusMinutes(minutes));
    w.raw("RRULE", ruleText);
    if (!deleted.empty()) {
        std::string list;
        for (Day day : deleted)
            list += (list.empty() ? "" : ",") + when(day);
        w.raw(allDay ? "EXDATE;VALUE=DATE" : timeName("EXDATE", where), list);
    }
    writeDetails(w, 40, 10, 60);
    if (kind == SeriesKind::YearlyAllDay)
        w.raw("TRANSP", "TRANSPARENT");
    if (random_.percent(40))
        writeAlarm(w, 10);
    w.raw("END", "VEVENT");
    ++counts_.series;
    counts_.exceptionDates += static_cast<int>(deleted.size());

    // An override shares the UID of its series, and RECURRENCE-ID says which occurrence it
    // replaces; a UID of its own would make it a separate event.
    for (Day original : moved) {
        w.raw("BEGIN", "VEVENT");
        w.raw("UID", id);
        w.raw("DTSTAMP", stamp);
        w.raw(allDay ? "RECURRENCE-ID;VALUE=DATE" : timeName("RECURRENCE-ID", where), when(original));
        w.raw("SEQUENCE", "1");
        // All-day series always take this branch, since a shift by hours means nothing without a
        // time.
        if (allDay || random_.percent(50)) {
            // The next day at the same time.
            const LocalTime next{original + days{1}, start.minute};
            w.text("SUMMARY", subject);
            writeStart("DTSTART", next);
            writeStart("DTEND", next.plusMinutes(minutes));
        } else {
            // Moved by one to three whole hours on the same day, with the length kept.
            const LocalTime later{original, start.minute + random_.between(1, 3) * 60};
            w.text("SUMMARY", subject + " (moved)");
            writeStart("DTSTART", later);
            writeStart("DTEND", later.plusMinutes(minutes));
            w.text("LOCATION", random_.pick(vocabulary::locations()));
        }
        w.raw("END", "VEVENT");
        ++counts_.overrides;
    }
}

// Start and due date are both optional, and what follows depends on which are there.
void CalendarGenerator::writeTask(ContentWriter& w, int index) {
    w.raw("BEGIN", "VTODO");
    w.raw("UID", uid("task", index));
    w.raw("DTSTAMP", stamp);
    w.text("SUMMARY", vocabulary::fill(random_.pick(vocabulary::taskSubjects()), person()));
    const bool hasDue = random_.percent(80);
    const Day due = randomDay();
    if (random_.percent(45)) {
        // At most 14 days before the due date and never after it; without one, the start is any
        // day.
        const Day start = hasDue ? due - days{random_.between(0, 14)} : randomDay();
        w.raw("DTSTART;VALUE=DATE", dateText(start));
    }
    if (hasDue) {
        if (random_.percent(85))
            w.raw("DUE;VALUE=DATE", dateText(due));
        else
            writeTime(w, "DUE", placement(), LocalTime{due, 17 * 60});
    }
    w.raw("PRIORITY", std::to_string(random_.pick(std::span<const int>(priorities))));
    // About 25 percent are completed, 10 in progress and 65 still to do.
    const int state = random_.between(0, 99);
    if (state < 25) {
        w.raw("STATUS", "COMPLETED");
        // COMPLETED must be a UTC time, hence the Z; noon of the due day, or of a random day if
        // there is none.
        w.raw("COMPLETED", dateText(hasDue ? due : randomDay()) + "T120000Z");
    } else if (state < 35) {
        w.raw("STATUS", "IN-PROCESS");
        w.raw("PERCENT-COMPLETE", "50");
    } else {
        w.raw("STATUS", "NEEDS-ACTION");
    }
    writeDetails(w, 0, 20, 60);
    if (random_.percent(5))
        w.raw("CLASS", "PRIVATE");
    // The alarm counts back from DUE, so a task without one gets none.
    if (hasDue && random_.percent(10))
        writeAlarm(w, 60, true);
    w.raw("END", "VTODO");
    ++counts_.tasks;
}

} // namespace calgen
