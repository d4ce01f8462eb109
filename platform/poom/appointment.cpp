/*
 * Keeps one appointment, or one occurrence of a series, in memory and writes it to the store only
 * on Save or Delete. The getters and setters work on data_ alone. Whether original_ is set decides
 * what a write means: with it, an exception of the series is recorded, and without it the
 * appointment itself is written. Edits to the recurrence wait in pattern_ and its two flags until
 * Save turns them into the rule text.
 */
#include "poom/appointment.h"

#include "poom/bstr_text.h"
#include "poom/exception_cache.h"
#include "poom/recurrence_pattern.h"
#include "poom/series_index.h"

namespace poom {

namespace {

// New appointments start at the next whole hour of the device clock and last an hour.
LocalSeconds nextWholeHour() {
    LocalSeconds now = nowSeconds();
    // The division drops the minutes, so 10:20 gives 11:00, and exactly 10:00 also gives 11:00,
    // never the current moment.
    return (now / 3600 + 1) * 3600;
}

// A changed occurrence's own fields; the series keeps its rule, uid and reminder sound.
void takeChanges(AppointmentData& item, const AppointmentData& changed) {
    // The series' values are copied out first because the assignment below overwrites the whole
    // item, its oid included; the caller puts the oid back.
    std::string rule = item.rule, uid = item.uid, deviceZone = item.deviceZone;
    std::optional<std::string> zone = item.zone;
    std::u16string sound = item.reminderSound;
    LONG options = item.reminderOptions;
    item = changed;
    item.rule = rule;
    item.uid = uid;
    item.zone = zone;
    item.deviceZone = deviceZone;
    item.reminderSound = sound;
    item.reminderOptions = options;
}

} // namespace

Appointment::Appointment(IPOutlookApp* app) : StoreItem(app) {
    data_.start = nextWholeHour();
    data_.end = data_.start + 3600;
    data_.reminderSet = true;
}

// pattern_ is derived from the stored rule text, so it is filled here after the base class has
// read the item. Without a rule it keeps its defaults.
Appointment* Appointment::load(IPOutlookApp* app, CEOID oid) {
    Appointment* item = StoreItem::load(app, oid);
    if (item && !item->data_.rule.empty())
        fieldsFromRule(item->data_.rule, item->pattern_);
    return item;
}

// Builds the object from data already read, without touching the store. `changed` counts only
// together with `original`, so a plain appointment is never marked as an exception.
Appointment* Appointment::fromSearch(IPOutlookApp* app, const AppointmentData& data,
                                     std::optional<LocalSeconds> original, bool changed) {
    auto* item = new Appointment(app);
    item->data_ = data;
    if (!item->data_.rule.empty())
        fieldsFromRule(item->data_.rule, item->pattern_);
    item->original_ = original;
    item->exception_ = original && changed;
    return item;
}

// Loads the series first and then reshapes that object into the occurrence. A changed exception
// supplies its own fields, a deleted one ends in null, and a time no exception names has to be
// produced by the rule itself. An appointment without a rule has no occurrences and gives null.
Appointment* Appointment::loadOccurrence(IPOutlookApp* app, CEOID series, LocalSeconds original) {
    sql::Connection* connection = objstore::Store::connection();
    if (!connection)
        return nullptr;
    Appointment* item = load(app, series);
    if (!item)
        return nullptr;
    bool found = false;
    if (!item->data_.rule.empty()) {
        ExceptionCache::Exceptions exceptions = ExceptionCache::forThread().find(*connection, series);
        // Points into the list held by `exceptions`, which therefore has to live as long as this
        // pointer is used.
        const ExceptionData* named = nullptr;
        if (exceptions)
            for (const ExceptionData& e : *exceptions)
                if (e.original == original)
                    named = &e;
        if (named && !named->deleted) {
            found = true;
            item->exception_ = true;
            takeChanges(item->data_, named->changed);
            // The occurrence carries the series' oid, which Save and Delete later use to file the
            // exception under the right series.
            item->data_.oid = series;
            // A changed end before its start is raised to the start, so the duration is never
            // negative.
            item->data_.end = std::max(item->data_.end, item->data_.start);
        } else if (!named) {
            // Taken before start moves: a series from 09:00 to 10:30 gives 5400 seconds, so its
            // occurrence on a later day at 09:00 also ends at 10:30.
            LocalSeconds duration = item->data_.end - item->data_.start;
            // The window is a single second wide, and only a start equal to `original` counts as
            // found; a time inside a running occurrence does not.
            expandSeries(series::definitionOf(item->data_), original, original + 1, 1,
                         [&](LocalSeconds start) {
                             found = start == original;
                             return false;
                         });
            item->data_.start = original;
            item->data_.end = original + duration;
        }
    }
    if (!found) {
        // load handed over a reference, which has to be given back when the object is not
        // returned.
        item->Release();
        return nullptr;
    }
    item->original_ = original;
    return item;
}

// The day the series ends. An end date in the pattern answers directly; a series that is endless
// or limited by a count uses the last occurrence recorded in the store. An unsaved item, or one
// with no such record, falls back to the day of its start.
LocalSeconds Appointment::patternEnd() {
    if (!pattern_.noEndDate && pattern_.occurrences == 0)
        return pattern_.patternEnd;
    sql::Connection* connection = objstore::Store::connection();
    if (connection && data_.oid)
        if (std::optional<LocalSeconds> last = series::recordedLast(*connection, data_.oid))
            return startOfDay(*last);
    return startOfDay(data_.start);
}

STDMETHODIMP Appointment::GetRecurrencePattern(IRecurrencePattern** pattern) {
    if (!pattern)
        return E_POINTER;
    *pattern = new RecurrencePattern(this);
    return S_OK;
}

STDMETHODIMP Appointment::get_IsRecurring(VARIANT_BOOL* recurring) {
    // Turns false as soon as the pattern is cleared, although the rule text stays in data_ until
    // Save.
    return give(recurring, variantBool(!data_.rule.empty() && !clearPattern_));
}
STDMETHODIMP Appointment::get_Subject(BSTR* subject) {
    return toBstr(data_.subject, subject);
}
STDMETHODIMP Appointment::get_Location(BSTR* location) {
    return toBstr(data_.location, location);
}
STDMETHODIMP Appointment::get_Categories(BSTR* categories) {
    return toBstr(data_.categories, categories);
}
STDMETHODIMP Appointment::get_Start(DATE* start) {
    return give(start, dateFromSeconds(data_.start));
}
STDMETHODIMP Appointment::get_Duration(LONG* minutes) {
    // Whole minutes: 90 seconds read as 1.
    return give(minutes, (data_.end - data_.start) / 60);
}
STDMETHODIMP Appointment::get_End(DATE* end) {
    return give(end, dateFromSeconds(data_.end));
}
STDMETHODIMP Appointment::get_AllDayEvent(VARIANT_BOOL* allDay) {
    return give(allDay, variantBool(data_.allDay));
}
STDMETHODIMP Appointment::get_BusyStatus(LONG* status) {
    return give(status, data_.busyStatus);
}
STDMETHODIMP Appointment::get_ReminderSet(VARIANT_BOOL* set) {
    return give(set, variantBool(data_.reminderSet));
}
STDMETHODIMP Appointment::get_ReminderOptions(LONG* options) {
    return give(options, data_.reminderOptions);
}
STDMETHODIMP Appointment::get_ReminderMinutesBeforeStart(LONG* minutes) {
    return give(minutes, data_.reminderMinutes);
}
STDMETHODIMP Appointment::get_ReminderSoundFile(BSTR* file) {
    return toBstr(data_.reminderSound, file);
}
STDMETHODIMP Appointment::get_Body(BSTR* body) {
    return toBstr(data_.body, body);
}
STDMETHODIMP Appointment::get_MeetingStatus(LONG* status) {
    return give(status, data_.meetingStatus);
}

STDMETHODIMP Appointment::put_Subject(BSTR subject) {
    return putText(subject, data_.subject);
}
STDMETHODIMP Appointment::put_Location(BSTR location) {
    return putText(location, data_.location);
}
STDMETHODIMP Appointment::put_Categories(BSTR categories) {
    return putText(categories, data_.categories);
}
STDMETHODIMP Appointment::put_Start(DATE start) {
    auto seconds = secondsFromDate(start);
    if (!seconds)
        return E_INVALIDARG;
    // Moving the start keeps the duration: 09:00 to 10:00 moved to 14:00 ends at 15:00.
    LocalSeconds duration = data_.end - data_.start;
    data_.start = *seconds;
    data_.end = *seconds + duration;
    return S_OK;
}
STDMETHODIMP Appointment::put_Duration(LONG minutes) {
    if (minutes < 0)
        return E_INVALIDARG;
    // Widened before multiplying, since a 32-bit LONG would overflow above 35,791,394 minutes.
    data_.end = data_.start + LocalSeconds{minutes} * 60;
    return S_OK;
}
STDMETHODIMP Appointment::put_End(DATE end) {
    auto seconds = secondsFromDate(end);
    // An end equal to the start is accepted and gives a duration of zero.
    if (!seconds || *seconds < data_.start)
        return E_INVALIDARG;
    data_.end = *seconds;
    return S_OK;
}
STDMETHODIMP Appointment::put_AllDayEvent(VARIANT_BOOL allDay) {
    data_.allDay = allDay != VARIANT_FALSE;
    if (data_.allDay) {
        // Whole days: from the start's midnight to the midnight after the last day.
        LocalSeconds first = startOfDay(data_.start);
        // One second is taken off so that an end at midnight does not count the day it opens:
        // Monday 22:00 to Wednesday 00:00 covers Monday and Tuesday and still ends Wednesday
        // 00:00. Setting the flag again therefore adds no day.
        LocalSeconds last = data_.end > data_.start ? startOfDay(data_.end - 1) : first;
        data_.start = first;
        data_.end = last + secondsPerDay;
    }
    return S_OK;
}
STDMETHODIMP Appointment::put_BusyStatus(LONG status) {
    return put(status, data_.busyStatus);
}
STDMETHODIMP Appointment::put_ReminderSet(VARIANT_BOOL set) {
    return putBool(set, data_.reminderSet);
}
STDMETHODIMP Appointment::put_ReminderOptions(LONG options) {
    return put(options, data_.reminderOptions);
}
STDMETHODIMP Appointment::put_ReminderMinutesBeforeStart(LONG minutes) {
    if (minutes < 0)
        return E_INVALIDARG;
    return put(minutes, data_.reminderMinutes);
}
STDMETHODIMP Appointment::put_ReminderSoundFile(BSTR file) {
    return putText(file, data_.reminderSound);
}
STDMETHODIMP Appointment::put_Body(BSTR body) {
    return putText(body, data_.body);
}

STDMETHODIMP Appointment::Save() {
    bool ok;
    if (original_) {
        // An occurrence is stored as an exception with all its current fields, keyed by the time
        // it was first due, even if its start has since moved.
        ExceptionData exception{*original_, false, data_};
        ok = items::write([&](auto& connection, auto& changes) {
            return items::saveException(connection, data_.oid, exception, changes);
        });
    } else {
        // The write works on a copy. data_ and the flags change only when it succeeds, so after a
        // failure the edits are still pending and Save can be called again.
        AppointmentData saved = data_;
        // With neither flag set, the rule text is written back exactly as it was loaded.
        if (clearPattern_)
            saved.rule.clear();
        else if (patternDirty_)
            saved.rule = ruleFromFields(pattern_, saved.start);
        ok = items::write(
            [&](auto& connection, auto& changes) { return items::save(connection, saved, changes); });
        if (ok) {
            data_ = saved;
            patternDirty_ = clearPattern_ = false;
        }
    }
    return ok ? S_OK : E_FAIL;
}

STDMETHODIMP Appointment::Send() {
    return E_NOTIMPL; // the device has no mail transport
}

STDMETHODIMP Appointment::Delete() {
    // An item that was never saved has oid 0 and nothing to delete.
    if (!data_.oid)
        return E_FAIL;
    bool ok;
    if (original_) {
        // Deleting an occurrence leaves the series in place and records a deleted exception, which
        // makes loadOccurrence return null for that time.
        ExceptionData exception{*original_, true, {}};
        ok = items::write([&](auto& connection, auto& changes) {
            return items::saveException(connection, data_.oid, exception, changes);
        });
    } else {
        ok = items::deleteItem(ItemKind::Appointment, data_.oid);
    }
    return ok ? S_OK : E_FAIL;
}

STDMETHODIMP Appointment::Cancel() {
    return E_NOTIMPL; // meetings are not sent from the device
}

void Appointment::copyRestTo(Appointment& twin) const {
    // The fields and their flag travel together; without the flag the twin's Save would ignore the
    // edited pattern.
    twin.pattern_ = pattern_;
    twin.patternDirty_ = patternDirty_;
}

STDMETHODIMP Appointment::ClearRecurrencePattern() {
    // The rule belongs to the series, so a single occurrence cannot clear it. Otherwise the
    // clearing is only noted here and Save removes the rule.
    if (original_)
        return E_FAIL;
    clearPattern_ = true;
    patternDirty_ = false;
    return S_OK;
}

} // namespace poom
