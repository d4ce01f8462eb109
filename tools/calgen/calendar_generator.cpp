#include "calendar_generator.h"

#include <algorithm>
#include <array>

#include "vocabulary.h"

namespace calgen {

namespace {

using std::chrono::days;

// Every item gets the same stamp, so that the file depends on the options alone.
constexpr const char* stamp = "20240101T000000Z";

const std::array durations = std::to_array<int>({15, 30, 30, 45, 60, 60, 60, 90, 120, 180});
// iCalendar priorities: 1-4 high, 5 normal, 6-9 low, 0 undefined.
const std::array priorities = std::to_array<int>({1, 1, 2, 5, 5, 5, 5, 9, 9, 0});
const std::array weekdayNames = std::to_array<const char*>({"MO", "TU", "WE", "TH", "FR", "SA", "SU"});

std::string minutesText(int minutes) {
    return "-PT" + std::to_string(minutes) + "M";
}

} // namespace

CalendarGenerator::CalendarGenerator(const GeneratorOptions& options)
    : options_(options), random_(options.seed), first_(makeDay(options.firstYear, 1, 1)),
      last_(makeDay(options.firstYear + options.years - 1, 12, 31)) {}

GeneratorCounts CalendarGenerator::write(std::ostream& out) {
    counts_ = {};
    ContentWriter w(out);
    w.raw("BEGIN", "VCALENDAR");
    w.raw("VERSION", "2.0");
    w.raw("PRODID", "-//Daywarden//calgen//EN");
    w.raw("CALSCALE", "GREGORIAN");
    for (int i = 0; i < options_.appointments; ++i)
        writeAppointment(w, i);
    for (int i = 0; i < options_.series; ++i)
        writeSeries(w, i);
    for (int i = 0; i < options_.tasks; ++i)
        writeTask(w, i);
    w.raw("END", "VCALENDAR");
    return counts_;
}

std::string CalendarGenerator::uid(const char* kind, int index) const {
    return std::string(kind) + "-" + std::to_string(index) + "-" + std::to_string(options_.seed) + "@calgen";
}

std::string CalendarGenerator::person() {
    return random_.pick(vocabulary::people());
}

Day CalendarGenerator::randomDay() {
    return first_ + days{random_.between(0, static_cast<int>((last_ - first_).count()))};
}

int CalendarGenerator::workingMinute() {
    return random_.between(7 * 4, 18 * 4 + 3) * 15;
}

void CalendarGenerator::writeAlarm(ContentWriter& w, int minutesBefore, bool beforeDue) {
    w.raw("BEGIN", "VALARM");
    w.raw("ACTION", "DISPLAY");
    w.text("DESCRIPTION", "Reminder");
    w.raw(beforeDue ? "TRIGGER;RELATED=END" : "TRIGGER", minutesText(minutesBefore));
    w.raw("END", "VALARM");
}

void CalendarGenerator::writeDetails(ContentWriter& w, int locationChance, int noteChance,
                                     int categoryChance) {
    if (random_.percent(locationChance))
        w.text("LOCATION", random_.pick(vocabulary::locations()));
    if (random_.percent(noteChance))
        w.text("DESCRIPTION", random_.pick(vocabulary::notes()));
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
    const int kind = random_.between(0, 99);
    bool isPrivate = false;
    if (kind < 5) {
        const int length = random_.percent(70) ? 1 : random_.between(2, 5);
        w.text("SUMMARY", vocabulary::fill(random_.pick(vocabulary::allDaySubjects()), person()));
        w.raw("DTSTART;VALUE=DATE", dateText(day));
        w.raw("DTEND;VALUE=DATE", dateText(day + days{length}));
        w.raw("TRANSP", "TRANSPARENT");
    } else if (kind < 10) {
        // Overnight: from the evening into the next day; some end exactly at midnight.
        const LocalTime start{day, random_.between(38, 47) * 30};
        const LocalTime end =
            kind < 8 ? start.plusMinutes(random_.between(6, 24) * 30) : LocalTime{day + days{1}, 0};
        w.text("SUMMARY", random_.pick(vocabulary::overnightSubjects()));
        w.raw("DTSTART", dateTimeText(start));
        w.raw("DTEND", dateTimeText(end));
    } else {
        // Most appointments fall on working days.
        const int weekday = weekdayIndex(day);
        if (weekday >= 5 && random_.percent(70))
            day -= days{weekday - 4};
        isPrivate = random_.percent(25);
        const std::string& pattern =
            random_.pick(isPrivate ? vocabulary::privateSubjects() : vocabulary::meetingSubjects());
        const LocalTime start{day, workingMinute()};
        w.text("SUMMARY", vocabulary::fill(pattern, person()));
        w.raw("DTSTART", dateTimeText(start));
        w.raw("DTEND", dateTimeText(start.plusMinutes(random_.pick(std::span<const int>(durations)))));
        if (random_.percent(5))
            w.raw("STATUS", "TENTATIVE");
    }
    writeDetails(w, 60, 20, 50);
    if (isPrivate && random_.percent(30))
        w.raw("CLASS", "PRIVATE");
    if (random_.percent(30))
        writeAlarm(w, random_.percent(50) ? 15 : 60);
    w.raw("END", "VEVENT");
    ++counts_.appointments;
}

std::vector<Day> CalendarGenerator::occurrenceDays(Day first, Frequency frequency, int interval,
                                                   unsigned weekdayMask, int count, Day until) {
    std::vector<Day> result;
    const std::chrono::year_month_day start{first};
    const Day firstWeek = first - days{weekdayIndex(first)};
    for (Day day = first; day <= until && (count == 0 || static_cast<int>(result.size()) < count);
         day += days{1}) {
        bool matches = false;
        switch (frequency) {
        case Frequency::Daily:
            matches = (day - first).count() % interval == 0;
            break;
        case Frequency::Weekly: {
            const long weeks = (day - days{weekdayIndex(day)} - firstWeek).count() / 7;
            matches = (weekdayMask & (1u << weekdayIndex(day))) != 0 && weeks % interval == 0;
            break;
        }
        case Frequency::Monthly: {
            const std::chrono::year_month_day date{day};
            const int months = (static_cast<int>(date.year()) - static_cast<int>(start.year())) * 12 +
                               static_cast<int>(static_cast<unsigned>(date.month())) -
                               static_cast<int>(static_cast<unsigned>(start.month()));
            matches = date.day() == start.day() && months % interval == 0;
            break;
        }
        }
        if (matches)
            result.push_back(day);
    }
    return result;
}

void CalendarGenerator::writeSeries(ContentWriter& w, int index) {
    const auto frequency = static_cast<Frequency>(index % 3);
    Day first = randomDay();
    int interval = 1;
    unsigned weekdayMask = 0;
    int count = 0;
    int span = 0; // days to UNTIL
    std::string rule;
    switch (frequency) {
    case Frequency::Daily:
        interval = random_.percent(80) ? 1 : 2;
        rule = "FREQ=DAILY";
        count = random_.between(5, 60);
        span = random_.between(7, 120);
        break;
    case Frequency::Weekly: {
        interval = random_.percent(70) ? 1 : 2;
        weekdayMask = 1u << weekdayIndex(first);
        if (random_.percent(30))
            weekdayMask |= 1u << random_.between(0, 4);
        rule = "FREQ=WEEKLY;BYDAY=";
        bool firstName = true;
        for (int weekday = 0; weekday < 7; ++weekday) {
            if ((weekdayMask & (1u << weekday)) == 0)
                continue;
            rule += (firstName ? "" : ",");
            rule += weekdayNames[static_cast<std::size_t>(weekday)];
            firstName = false;
        }
        count = random_.between(4, 104);
        span = random_.between(30, 730);
        break;
    }
    case Frequency::Monthly: {
        interval = random_.percent(85) ? 1 : 3;
        // Days 29 to 31 are missing from some months; keep every month's occurrence.
        const unsigned dayOfMonth = static_cast<unsigned>(std::chrono::year_month_day{first}.day());
        if (dayOfMonth > 28)
            first -= days{dayOfMonth - 28};
        rule = "FREQ=MONTHLY;BYMONTHDAY=" +
               std::to_string(static_cast<unsigned>(std::chrono::year_month_day{first}.day()));
        count = random_.between(3, 36);
        span = random_.between(90, 1825);
        break;
    }
    }
    if (interval > 1)
        rule += ";INTERVAL=" + std::to_string(interval);

    const int kind = random_.between(0, 99);
    const bool allDay = kind < 6;
    const bool overnight = !allDay && kind < 10;
    const LocalTime start{first, allDay ? 0 : overnight ? 22 * 60 : workingMinute()};
    const int minutes = allDay ? 24 * 60 : overnight ? 8 * 60 : random_.pick(std::span<const int>(durations));

    // Real calendars' series mostly have no end (a weekly meeting, a monthly report): half of the
    // weekly and monthly ones here, and some daily ones (a daily stand-up), 38 % of all series.
    // Which ones is drawn from a source of its own, so that the rest of the file stays what the
    // same seed gave before series without an end were written. Their exceptions are picked
    // within the calendar's years.
    RandomSource endless(options_.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index));
    const bool open = endless.percent(frequency == Frequency::Daily ? 15 : 50);
    Day until = last_;
    if (random_.percent(50)) {
        count = 0;
        until = std::min(first + days{span}, last_);
        if (!open)
            rule += ";UNTIL=" + (allDay ? dateText(until) : dateText(until) + "T235900");
    } else if (!open) {
        rule += ";COUNT=" + std::to_string(count);
    }
    if (open) {
        count = 0;
        until = last_;
        ++counts_.openSeries;
    }
    const std::vector<Day> starts = occurrenceDays(first, frequency, interval, weekdayMask, count, until);

    // Exceptions name occurrences after the first: some deleted, some moved.
    std::vector<Day> deleted, moved;
    if (starts.size() >= 3) {
        const auto pickOccurrence = [&] {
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
        std::sort(deleted.begin(), deleted.end());
        deleted.erase(std::unique(deleted.begin(), deleted.end()), deleted.end());
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        std::erase_if(moved,
                      [&](Day day) { return std::binary_search(deleted.begin(), deleted.end(), day); });
    }

    const auto when = [&](Day day) {
        return allDay ? dateText(day) : dateTimeText(LocalTime{day, start.minute});
    };
    const char* startName = allDay ? "DTSTART;VALUE=DATE" : "DTSTART";
    const char* endName = allDay ? "DTEND;VALUE=DATE" : "DTEND";
    const std::string id = uid("series", index);
    const std::string subject = vocabulary::fill(random_.pick(vocabulary::seriesSubjects()), person());

    w.raw("BEGIN", "VEVENT");
    w.raw("UID", id);
    w.raw("DTSTAMP", stamp);
    w.text("SUMMARY", subject);
    w.raw(startName, when(first));
    w.raw(endName, allDay ? dateText(first + days{1}) : dateTimeText(start.plusMinutes(minutes)));
    w.raw("RRULE", rule);
    if (!deleted.empty()) {
        std::string list;
        for (Day day : deleted)
            list += (list.empty() ? "" : ",") + when(day);
        w.raw(allDay ? "EXDATE;VALUE=DATE" : "EXDATE", list);
    }
    writeDetails(w, 40, 10, 60);
    if (random_.percent(40))
        writeAlarm(w, 10);
    w.raw("END", "VEVENT");
    ++counts_.series;
    counts_.exceptionDates += static_cast<int>(deleted.size());

    for (Day original : moved) {
        w.raw("BEGIN", "VEVENT");
        w.raw("UID", id);
        w.raw("DTSTAMP", stamp);
        w.raw(allDay ? "RECURRENCE-ID;VALUE=DATE" : "RECURRENCE-ID", when(original));
        w.raw("SEQUENCE", "1");
        if (allDay || random_.percent(50)) {
            // The next day at the same time.
            w.text("SUMMARY", subject);
            w.raw(startName, when(original + days{1}));
            w.raw(endName, allDay ? dateText(original + days{2})
                                  : dateTimeText(LocalTime{original + days{1}, start.minute + minutes}));
        } else {
            const LocalTime later{original, start.minute + random_.between(1, 3) * 60};
            w.text("SUMMARY", subject + " (moved)");
            w.raw(startName, dateTimeText(later));
            w.raw(endName, dateTimeText(later.plusMinutes(minutes)));
            w.text("LOCATION", random_.pick(vocabulary::locations()));
        }
        w.raw("END", "VEVENT");
        ++counts_.overrides;
    }
}

void CalendarGenerator::writeTask(ContentWriter& w, int index) {
    w.raw("BEGIN", "VTODO");
    w.raw("UID", uid("task", index));
    w.raw("DTSTAMP", stamp);
    w.text("SUMMARY", vocabulary::fill(random_.pick(vocabulary::taskSubjects()), person()));
    const bool hasDue = random_.percent(80);
    const Day due = randomDay();
    if (random_.percent(45)) {
        const Day start = hasDue ? due - days{random_.between(0, 14)} : randomDay();
        w.raw("DTSTART;VALUE=DATE", dateText(start));
    }
    if (hasDue) {
        if (random_.percent(85))
            w.raw("DUE;VALUE=DATE", dateText(due));
        else
            w.raw("DUE", dateTimeText(LocalTime{due, 17 * 60}));
    }
    w.raw("PRIORITY", std::to_string(random_.pick(std::span<const int>(priorities))));
    const int state = random_.between(0, 99);
    if (state < 25) {
        w.raw("STATUS", "COMPLETED");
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
    if (hasDue && random_.percent(10))
        writeAlarm(w, 60, true);
    w.raw("END", "VTODO");
    ++counts_.tasks;
}

} // namespace calgen
