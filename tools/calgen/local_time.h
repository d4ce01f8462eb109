// Floating local times, as the generated calendar writes them: a day and the minute of that day.
#pragma once

#include <chrono>
#include <string>

namespace calgen {

using Day = std::chrono::sys_days;

struct LocalTime {
    Day day;
    int minute = 0; // of the day; may exceed a day before normalize()

    // Carries whole days out of `minute`.
    LocalTime normalized() const;
    LocalTime plusMinutes(int minutes) const { return LocalTime{day, minute + minutes}.normalized(); }
};

// 0 Monday ... 6 Sunday.
int weekdayIndex(Day day);
Day makeDay(int year, unsigned month, unsigned dayOfMonth);

std::string dateText(Day day);          // 20240313
std::string dateTimeText(LocalTime at); // 20240313T093000

} // namespace calgen
