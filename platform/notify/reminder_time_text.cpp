/*
 * Builds the time line of a reminder from its start and end, in the user's locale formats. A date
 * is added just where the day differs from today or, for the end, from the start's day.
 */
#include "notify/reminder_time_text.h"

#include "windows.h"

namespace notify {
namespace {

std::u16string timeText(poom::LocalSeconds seconds) {
    SYSTEMTIME t = poom::systemTimeFromSeconds(seconds);
    // Starts zeroed, so a failed format call gives an empty string.
    WCHAR text[32] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, text, 32);
    return text;
}

std::u16string dateText(poom::LocalSeconds seconds) {
    SYSTEMTIME t = poom::systemTimeFromSeconds(seconds);
    WCHAR text[32] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, 32);
    return text;
}

} // namespace

std::u16string reminderTimeText(const Reminder& r, poom::LocalSeconds now) {
    bool today = poom::startOfDay(r.start) == poom::startOfDay(now);
    std::u16string day = today ? std::u16string() : dateText(r.start) + u' ';
    if (r.kind == ReminderKind::Task)
        return day + timeText(r.start);
    if (r.allDay) {
        // An all-day event ends at the midnight after its last day.
        poom::LocalSeconds last = poom::startOfDay(r.end - 1);
        // An event from Monday 0:00 to Wednesday 0:00 has Tuesday as its last day and shows both
        // dates, even when it starts today.
        if (last > poom::startOfDay(r.start))
            return dateText(r.start) + u" - " + dateText(last);
        return day + u"All day";
    }
    std::u16string text = day + timeText(r.start);
    // An end at or before the start is left out.
    if (r.end > r.start) {
        text += u" - ";
        if (poom::startOfDay(r.end) != poom::startOfDay(r.start))
            text += dateText(r.end) + u' ';
        text += timeText(r.end);
    }
    return text;
}

} // namespace notify
