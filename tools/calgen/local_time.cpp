/*
 * Turns days and minutes into calendar text, normalizing in dateTimeText first so that the hour
 * stays between 00 and 23.
 */
#include "local_time.h"

#include <cstdio>

namespace calgen {

LocalTime LocalTime::normalized() const {
    LocalTime result = *this;
    // Minute 1440 is already minute 0 of the next day, and 1500 becomes its minute 60.
    while (result.minute >= 24 * 60) {
        result.minute -= 24 * 60;
        result.day += std::chrono::days{1};
    }
    // Minute -30 becomes minute 1410 of the day before.
    while (result.minute < 0) {
        result.minute += 24 * 60;
        result.day -= std::chrono::days{1};
    }
    return result;
}

int weekdayIndex(Day day) {
    // iso_encoding runs from 1 for Monday to 7 for Sunday.
    return static_cast<int>(std::chrono::weekday{day}.iso_encoding()) - 1;
}

Day makeDay(int year, unsigned month, unsigned dayOfMonth) {
    // A day past the month's end spills over: April 31 gives May 1.
    return Day{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{dayOfMonth}};
}

std::string dateText(Day day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string dateTimeText(LocalTime at) {
    const LocalTime time = at.normalized();
    char text[16];
    std::snprintf(text, sizeof text, "T%02d%02d00", time.minute / 60, time.minute % 60);
    return dateText(time.day) + text;
}

} // namespace calgen
