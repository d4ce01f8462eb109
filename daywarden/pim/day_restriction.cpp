/*
 * Writes the day's first and last minute as text and joins them into one condition on start and
 * end.
 */
#include "pim/day_restriction.h"

#include <winnls.h>

#include "core/dates.h"

namespace {

std::u16string timeOfDayText(WORD hour, WORD minute) {
    SYSTEMTIME time{};
    // The current date merely completes the structure; only the time of day is formatted.
    localNow(time);
    setTimeOfDay(time, hour, minute, 0);
    WCHAR text[16] = {};
    formatTime(time, nullptr, text, 16, TIME_NOSECONDS);
    return text;
}

} // namespace

std::u16string dayRestriction(const SYSTEMTIME& day) {
    WCHAR date[32] = {};
    formatShortDate(day, date, 32);
    // Start is held against the day's end and End against its beginning, so appointments running
    // across midnight match too.
    std::u16string restriction = u"[Start] <= \"";
    restriction += date;
    restriction += u' ';
    restriction += timeOfDayText(23, 59);
    restriction += u"\" AND [End] >= \"";
    restriction += date;
    restriction += u' ';
    restriction += timeOfDayText(0, 0);
    restriction += u'"';
    return restriction;
}
