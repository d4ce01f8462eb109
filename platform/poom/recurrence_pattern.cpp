/*
 * Gives COM callers a view of one appointment's recurrence, keeping no copy of it: getters read
 * the owner's pattern and its start and end, and setters write straight back into them. Each
 * setter checks its argument before touching anything, then calls the owner's patternChanged()
 * once its fields agree with one another. The first occurrence's date, time and length live in the
 * owner's start and end, so setters for those adjust the pair together. GetOccurrence instead
 * works from the stored series and its exceptions, and needs a saved owner with a rule.
 */
#include "poom/recurrence_pattern.h"

#include "objstore/store.h"
#include "poom/appointment.h"
#include "poom/exception_cache.h"
#include "poom/exception_list.h"
#include "poom/item_store.h"
#include "poom/property_values.h"
#include "poom/series_index.h"

namespace poom {

namespace {

// Seconds elapsed since the start of the value's own day: 09:30 on any date gives 34200.
LocalSeconds timeOfDay(LocalSeconds s) {
    return s - startOfDay(s);
}

} // namespace

// Holds a reference, since every method goes through `owner_`, so the appointment outlives this
// object even when the caller lets go of it first. The owner must not be null.
RecurrencePattern::RecurrencePattern(Appointment* owner) : owner_(owner) {
    owner_->AddRef();
}

RecurrencePattern::~RecurrencePattern() {
    owner_->Release();
}

STDMETHODIMP RecurrencePattern::get_RecurrenceType(LONG* type) {
    return give(type, owner_->pattern().type);
}
STDMETHODIMP RecurrencePattern::get_PatternStartDate(DATE* date) {
    return give(date, dateFromSeconds(startOfDay(owner_->data().start)));
}
// Gives the full date and time of the first start, although put_StartTime takes only the time of
// day from its argument.
STDMETHODIMP RecurrencePattern::get_StartTime(DATE* time) {
    return give(time, dateFromSeconds(owner_->data().start));
}
STDMETHODIMP RecurrencePattern::get_EndTime(DATE* time) {
    return give(time, dateFromSeconds(owner_->data().end));
}
// The owner works this out through patternEnd(), rather than the `patternEnd` field that
// put_PatternEndDate writes being returned directly.
STDMETHODIMP RecurrencePattern::get_PatternEndDate(DATE* date) {
    return give(date, dateFromSeconds(owner_->patternEnd()));
}
STDMETHODIMP RecurrencePattern::get_NoEndDate(VARIANT_BOOL* noEnd) {
    return give(noEnd, variantBool(owner_->pattern().noEndDate));
}
STDMETHODIMP RecurrencePattern::get_Occurrences(LONG* count) {
    return give(count, owner_->pattern().occurrences);
}
STDMETHODIMP RecurrencePattern::get_Interval(LONG* interval) {
    return give(interval, owner_->pattern().interval);
}
STDMETHODIMP RecurrencePattern::get_DayOfWeekMask(LONG* mask) {
    return give(mask, owner_->pattern().dayOfWeekMask);
}
STDMETHODIMP RecurrencePattern::get_DayOfMonth(LONG* day) {
    return give(day, owner_->pattern().dayOfMonth);
}
STDMETHODIMP RecurrencePattern::get_Instance(LONG* instance) {
    return give(instance, owner_->pattern().instance);
}
// Whole minutes, the remainder dropped: 09:00:00 to 10:30:30 is 5430 seconds and reads as 90.
STDMETHODIMP RecurrencePattern::get_Duration(LONG* minutes) {
    return give(minutes, (owner_->data().end - owner_->data().start) / 60);
}
STDMETHODIMP RecurrencePattern::get_MonthOfYear(LONG* month) {
    return give(month, owner_->pattern().monthOfYear);
}
STDMETHODIMP RecurrencePattern::get_Exceptions(IExceptions** exceptions) {
    if (!exceptions)
        return E_POINTER;
    *exceptions = ExceptionList::load(owner_);
    return *exceptions ? S_OK : E_FAIL;
}
STDMETHODIMP RecurrencePattern::get_Application(IPOutlookApp** app) {
    return owner_->get_Application(app);
}

// `check` is an expression over the parameter `value`; a value that fails it leaves the pattern
// untouched and patternChanged() uncalled.
#define PATTERN_PUT(name, field, check)                                                                      \
    STDMETHODIMP RecurrencePattern::put_##name(LONG value) {                                                 \
        if (!(check))                                                                                        \
            return E_INVALIDARG;                                                                             \
        owner_->pattern().field = value;                                                                     \
        owner_->patternChanged();                                                                            \
        return S_OK;                                                                                         \
    }
// Each range is checked alone, not against the recurrence type or the other fields, so properties
// can be set in any order. Zero passes everywhere except for the interval, which must be at least
// 1.
PATTERN_PUT(RecurrenceType, type, value >= 0 && value <= 6 && value != 4)
PATTERN_PUT(Interval, interval, value >= 1 && value <= 999)
PATTERN_PUT(DayOfWeekMask, dayOfWeekMask, value >= 0 && value <= 127)
PATTERN_PUT(DayOfMonth, dayOfMonth, value >= 0 && value <= 31)
PATTERN_PUT(Instance, instance, value >= 0 && value <= 5)
PATTERN_PUT(MonthOfYear, monthOfYear, value >= 0 && value <= 12)
#undef PATTERN_PUT

STDMETHODIMP RecurrencePattern::put_Occurrences(LONG count) {
    if (count < 1)
        return E_INVALIDARG;
    // A count also means the series ends, so `noEndDate` has to be cleared with it.
    owner_->pattern().occurrences = count;
    owner_->pattern().noEndDate = false;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_NoEndDate(VARIANT_BOOL noEnd) {
    owner_->pattern().noEndDate = noEnd != VARIANT_FALSE;
    // Only a true value drops the count; setting false leaves the count and the stored end date as
    // they were.
    if (owner_->pattern().noEndDate)
        owner_->pattern().occurrences = 0;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_PatternEndDate(DATE date) {
    auto seconds = secondsFromDate(date);
    if (!seconds)
        return E_INVALIDARG;
    // Only the day is kept, and the date replaces any count as what ends the series.
    owner_->pattern().patternEnd = startOfDay(*seconds);
    owner_->pattern().noEndDate = false;
    owner_->pattern().occurrences = 0;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_PatternStartDate(DATE date) {
    auto seconds = secondsFromDate(date);
    if (!seconds)
        return E_INVALIDARG;
    AppointmentData& data = owner_->data();
    // Taken before `start` moves, so the length survives: 09:00 to 10:30 moved to another day is
    // still 09:00 to 10:30 there.
    LocalSeconds duration = data.end - data.start;
    data.start = startOfDay(*seconds) + timeOfDay(data.start);
    data.end = data.start + duration;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_StartTime(DATE time) {
    auto seconds = secondsFromDate(time);
    if (!seconds)
        return E_INVALIDARG;
    AppointmentData& data = owner_->data();
    LocalSeconds duration = data.end - data.start;
    // The date part of the argument is ignored; the series stays on its first day and its end
    // shifts along with the start.
    data.start = startOfDay(data.start) + timeOfDay(*seconds);
    data.end = data.start + duration;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_EndTime(DATE time) {
    auto seconds = secondsFromDate(time);
    if (!seconds)
        return E_INVALIDARG;
    AppointmentData& data = owner_->data();
    // The end is rebuilt from the start's day, so any earlier length is lost. With a start at
    // 23:00, an end time of 01:00 falls on the next day, two hours later; an end equal to the
    // start gives zero length.
    LocalSeconds end = startOfDay(data.start) + timeOfDay(*seconds);
    if (end < data.start)
        end += secondsPerDay; // ends after midnight
    data.end = end;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::put_Duration(LONG minutes) {
    if (minutes < 0)
        return E_INVALIDARG;
    // Widened before multiplying, as 40,000,000 minutes make 2,400,000,000 seconds, more than a
    // LONG holds.
    owner_->data().end = owner_->data().start + LocalSeconds{minutes} * 60;
    owner_->patternChanged();
    return S_OK;
}

STDMETHODIMP RecurrencePattern::GetOccurrence(DATE start, IAppointment** occurrence) {
    if (!occurrence)
        return E_POINTER;
    *occurrence = nullptr;
    auto seconds = secondsFromDate(start);
    sql::Connection* connection = objstore::Store::connection();
    if (!seconds || !connection || !owner_->isSaved() || owner_->data().rule.empty())
        return E_FAIL;
    // To the minute: by its original start first (the day shown with the series' time), else by
    // where a changed occurrence starts now.
    LocalSeconds minute = *seconds / 60 * 60;
    CEOID series = owner_->data().oid;
    ExceptionCache::Exceptions exceptions = ExceptionCache::forThread().find(*connection, series);
    // Matches on the original start, which identifies an occurrence even after it has been moved.
    auto exceptionAt = [&](LocalSeconds original) -> const ExceptionData* {
        if (exceptions)
            for (const ExceptionData& e : *exceptions)
                if (e.original == original)
                    return &e;
        return nullptr;
    };
    std::optional<LocalSeconds> chosen;
    // The series is expanded from its stored row, so pattern edits not yet saved on the owner
    // don't affect which occurrence is found.
    AppointmentData stored;
    if (!items::load(*connection, series, stored))
        return E_FAIL;
    // A deleted occurrence is passed over; the first other one starting in this minute is taken
    // and ends the expansion.
    expandSeries(series::definitionOf(stored), minute, minute + 60, 60, [&](LocalSeconds original) {
        const ExceptionData* e = exceptionAt(original);
        if (e && e->deleted)
            return true;
        chosen = original;
        return false;
    });
    // An occurrence moved from 09:00 to 11:00 is found here when asked for by 11:00, unless one
    // that originally starts at 11:00 was already chosen.
    if (!chosen && exceptions)
        for (const ExceptionData& e : *exceptions)
            if (!e.deleted && e.changed.start >= minute && e.changed.start < minute + 60) {
                chosen = e.original;
                break;
            }
    if (!chosen)
        return E_FAIL;
    LocalSeconds original = *chosen;
    // Starts null because the call's result isn't checked; the reference it hands out is released
    // once the occurrence is loaded.
    IPOutlookApp* app = nullptr;
    owner_->get_Application(&app);
    Appointment* found = Appointment::loadOccurrence(app, owner_->data().oid, original);
    if (app)
        app->Release();
    if (!found)
        return E_FAIL;
    *occurrence = found;
    return S_OK;
}

} // namespace poom
