// The benchmark calendar, shaped like what people export from their calendars: single appointments
// (timed, all-day, overnight, some ending at midnight), recurring series of the shapes real
// exports carry (daily, working days, weekly on several days and every second week, monthly by
// day or by position, yearly birthdays; about half without an end, the others ended by COUNT or
// UNTIL; some with EXDATE and RECURRENCE-ID overrides) and tasks, spread over a range of years.
// Most times name a real time zone, some are UTC, some floating; texts are in many scripts. The
// same options give the same file, byte for byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "content_writer.h"
#include "local_time.h"
#include "random_source.h"
#include "time_zones.h"

namespace calgen {

struct GeneratorOptions {
    std::uint64_t seed = 1;
    int firstYear = 2020;
    int years = 10;
    int appointments = 20000;
    int series = 500;
    int tasks = 2000;
};

struct GeneratorCounts {
    int appointments = 0, series = 0, openSeries = 0, exceptionDates = 0, overrides = 0, tasks = 0;
};

// A recurrence rule as calgen writes it, and expands it itself so that EXDATE and RECURRENCE-ID
// name real occurrences.
struct SeriesRule {
    enum class Frequency { Daily, Weekly, Monthly, Yearly };
    Frequency frequency = Frequency::Daily;
    int interval = 1;
    unsigned weekdays = 0; // BYDAY, bit 0 Monday ... bit 6 Sunday
    int weekStart = 0;     // WKST: 0 Monday (the default), 6 Sunday
    bool writeWeekStart = false;
    unsigned monthDay = 0;    // BYMONTHDAY
    int position = 0;         // with one weekday: BYDAY=2TU (1 to 4, -1 the last)
    bool setPosition = false; // the position written as BYSETPOS
    unsigned month = 0;       // BYMONTH of a yearly rule; 0: not written, the start's month

    // The rule's text before its end (COUNT or UNTIL).
    std::string text() const;
    // Whether `day` is an occurrence of the rule started on `first` (an occurrence itself).
    bool matches(Day first, Day day) const;
    // The occurrences from `first`: at most `count` (0 no limit), none after `until`.
    std::vector<Day> occurrences(Day first, int count, Day until) const;
};

class CalendarGenerator {
public:
    explicit CalendarGenerator(const GeneratorOptions& options);

    GeneratorCounts write(std::ostream& out);

private:
    enum class SeriesKind {
        Daily,
        WorkingDays,
        Weekly,
        WeeklySeveral,
        MonthlyByDay,
        MonthlyByPosition,
        YearlyAllDay,
        YearlyTimed,
        AllDay,
        Overnight
    };

    void writeAppointment(ContentWriter& w, int index);
    void writeSeries(ContentWriter& w, int index);
    void writeTask(ContentWriter& w, int index);

    // Fields every item may carry: location, notes, categories, class, alarm.
    void writeDetails(ContentWriter& w, int locationChance, int noteChance, int categoryChance);
    // A display alarm before the start, or before the due date of a task.
    void writeAlarm(ContentWriter& w, int minutesBefore, bool beforeDue = false);
    std::string uid(const char* kind, int index) const;
    std::string person();
    Day randomDay();
    // A working time of day in minutes: quarter hours from 7:00 to 18:45.
    int workingMinute();
    // How a timed item's times are written: mostly in a zone, some in UTC, some floating.
    Placement placement();

    GeneratorOptions options_;
    RandomSource random_;
    Day first_, last_;
    GeneratorCounts counts_;
    std::vector<bool> zonesUsed_;
};

} // namespace calgen
