/*
 * Fills in appointments and tasks through their COM interfaces, wrapping text in a Bstr that lives
 * until the setter has returned.
 */
#include "support/program/store_items.h"

#include "core/dates.h"
#include "pim/bstr.h"

namespace support {

void setSubject(IAppointment* appointment, const char16_t* subject) {
    Bstr text(subject);
    appointment->put_Subject(text.get());
}

void setSubject(ITask* task, const char16_t* subject) {
    Bstr text(subject);
    task->put_Subject(text.get());
}

void setCategories(IAppointment* appointment, const char16_t* categories) {
    // Null leaves the item's categories as they are; an empty string is still passed on.
    if (categories == nullptr)
        return;
    Bstr text(categories);
    appointment->put_Categories(text.get());
}

void setCategories(ITask* task, const char16_t* categories) {
    if (categories == nullptr)
        return;
    Bstr text(categories);
    task->put_Categories(text.get());
}

void setAllDay(IAppointment* appointment, const SYSTEMTIME& day) {
    // The end is the midnight after the day: for 5 March at 14:30, the start is 5 March 00:00 and
    // the end 6 March 00:00.
    SYSTEMTIME midnight = day;
    clearTimeOfDay(midnight);
    appointment->put_AllDayEvent(VARIANT_TRUE);
    appointment->put_Start(toOleDate(midnight));
    addDays(midnight, 1);
    appointment->put_End(toOleDate(midnight));
}

bool setDaily(IAppointment* appointment, LONG count) {
    ComPtr<IRecurrencePattern> pattern;
    // False means no pattern was obtained; the results of the setters below are not reflected.
    if (FAILED(appointment->GetRecurrencePattern(pattern.put())) || !pattern)
        return false;
    pattern->put_RecurrenceType(olRecursDaily);
    pattern->put_Interval(1);
    pattern->put_Occurrences(count);
    return true;
}

} // namespace support
