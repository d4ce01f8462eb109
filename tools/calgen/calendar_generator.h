// The benchmark calendar: single appointments (timed, all-day, overnight, some ending at midnight),
// recurring series (daily, weekly, monthly; 38 % without an end, the others ended by COUNT or UNTIL; some
// with EXDATE and with RECURRENCE-ID overrides) and tasks (start and due dates, priorities, categories,
// completed ones) spread over a range of years. The same options give the same file, byte for byte.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "content_writer.h"
#include "local_time.h"
#include "random_source.h"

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

class CalendarGenerator {
public:
    explicit CalendarGenerator(const GeneratorOptions& options);

    GeneratorCounts write(std::ostream& out);

private:
    enum class Frequency { Daily, Weekly, Monthly };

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

    // The starts a rule gives, computed here so that EXDATE and RECURRENCE-ID name real ones.
    static std::vector<Day> occurrenceDays(Day first, Frequency frequency, int interval, unsigned weekdayMask,
                                           int count, Day until);

    GeneratorOptions options_;
    RandomSource random_;
    Day first_, last_;
    GeneratorCounts counts_;
};

} // namespace calgen
