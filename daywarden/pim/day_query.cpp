/*
 * Asks the Pocket Outlook calendar for one day's appointments and turns them into entries for the
 * views. search() walks the matches and hands each to a visitor; collect() uses it to build a
 * list, anyShown() to stop at the first appointment that counts. Both test the category filter
 * first, then ask occurrenceOnDay() whether a series' occurrence was deleted that day. makeEntry()
 * reads the properties and leaves the time text to readTimes(), which caches the clock pattern in
 * the object.
 */
#include "pim/day_query.h"

#include <new>

#include <winbase.h>
#include <winnls.h>

#include "core/dates.h"
#include "pim/bstr.h"
#include "pim/day_restriction.h"
#include "pim/item_note.h"
#include "pim/program_strings.h"
#include "pim/time_pattern.h"

namespace {

// The whole days of an automation date, as the multi-day test compares them.
LONG wholeDays(DATE date) {
    // The cast drops the fraction, which is the time of day: 45000.75 (18:00) gives 45000.
    return static_cast<LONG>(date);
}

bool hasTimeOfDay(const SYSTEMTIME& time) {
    return time.wHour != 0 || time.wMinute != 0 || time.wSecond != 0;
}

} // namespace

// dayNumber_ is set in the body because it comes from a copy of the day put back to midnight; day_
// keeps the time it was given.
DayQuery::DayQuery(IPOutlookApp* app, const SYSTEMTIME& day, const WCHAR* categoryFilter)
    : app_(app), day_(day), dayNumber_(0), filter_(categoryFilter) {
    SYSTEMTIME midnight = day;
    setTimeOfDay(midnight, 0, 0, 0);
    dayNumber_ = wholeDays(toOleDate(midnight));
}

// The visitor returns true to stop the walk. The result is false when the calendar cannot be read
// and also when nothing matches the day; it is true once an item was found, even if the visitor
// passed over it.
template <typename Visit> bool DayQuery::search(Visit visit) {
    if (app_ == nullptr)
        return false;
    ComPtr<IFolder> folder;
    if (FAILED(app_->GetDefaultFolder(olFolderCalendar, folder.put())) || !folder)
        return false;
    ComPtr<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.put())) || !items)
        return false;
    Bstr sortProperty(u"[Start]");
    items->Sort(sortProperty.get(), VARIANT_FALSE);
    // Makes a series give its single occurrences; Outlook's model expects the collection to be
    // sorted by start, ascending, before this is set.
    items->put_IncludeRecurrences(VARIANT_TRUE);
    Bstr restriction(dayRestriction(day_).c_str());
    ComPtr<IUnknown> found;
    if (FAILED(items->Find(restriction.get(), found.put())) || !found)
        return false;
    do {
        // Holds its own reference for one pass only, so a visitor must not keep the bare pointer.
        ComPtr<IAppointment> appointment = queryInterface<IAppointment>(found.get(), IID_IAppointment);
        if (appointment && visit(appointment.get()))
            return true;
    } while (SUCCEEDED(items->FindNext(found.put())) && found);
    return true;
}

// Looks for an exception of the series on this day. Where the pattern or its exceptions cannot be
// read the occurrence counts as unchanged, so it is still shown. `changed` may be null when only
// the answer matters.
DayQuery::Occurrence DayQuery::occurrenceOnDay(IAppointment* series, ComPtr<IAppointment>* changed) const {
    ComPtr<IRecurrencePattern> pattern;
    if (FAILED(series->GetRecurrencePattern(pattern.put())) || !pattern)
        return Occurrence::Unchanged;
    ComPtr<IExceptions> exceptions;
    if (FAILED(pattern->get_Exceptions(exceptions.put())) || !exceptions)
        return Occurrence::Unchanged;
    int count = 0;
    exceptions->get_Count(&count);
    // The collection counts from 1.
    for (int index = 1; index <= count; ++index) {
        ComPtr<IException> exception;
        if (FAILED(exceptions->Item(index, exception.put())) || !exception)
            continue;
        DATE originalDate = 0;
        exception->get_OriginalDate(&originalDate);
        // Compared by the day the occurrence first belonged to, not by the start the exception has
        // now.
        if (!isSameDay(day_, originalDate))
            continue;
        ComPtr<IAppointment> appointment;
        // An exception without an appointment stands for a deleted occurrence.
        if (FAILED(exception->get_AppointmentItem(appointment.put())) || !appointment)
            return Occurrence::Deleted;
        if (changed != nullptr)
            *changed = std::move(appointment);
        return Occurrence::Changed;
    }
    return Occurrence::Unchanged;
}

std::u16string DayQuery::timeText(const SYSTEMTIME& time, const std::u16string& pattern) const {
    WCHAR text[64] = {};
    formatTime(time, pattern.c_str(), text, 64, 0);
    return text;
}

// Builds text such as "9:00-10:30 Subject". An appointment outside a series that began yesterday
// and ends today at 10:00 gets the multi-day marker in place of its start, then "-10:00 Subject".
// entry.recurring must be set before the call.
void DayQuery::readTimes(IAppointment* source, const std::u16string& subject, AppointmentEntry& entry) {
    // The locale's clock is read once a query, not once an entry.
    if (timePattern_.empty())
        timePattern_ = timePattern();
    const std::u16string& pattern = timePattern_;
    DATE start = 0;
    source->get_Start(&start);
    fromOleDate(entry.start, start);
    // An occurrence that began on an earlier day shows the multi-day marker for its start; an
    // occurrence of a series shows its own times, which the store gives per occurrence.
    if (wholeDays(start) != dayNumber_ && !entry.recurring)
        entry.text = programString(IDS_MULTI_DAY);
    else
        entry.text = timeText(entry.start, pattern);

    source->get_Duration(&entry.duration);
    // Without a positive duration the text has no end part: "9:00 Subject".
    if (entry.duration > 0) {
        DATE end = 0;
        source->get_End(&end);
        fromOleDate(entry.end, end);
        entry.text += u'-';
        // Ending at midnight of the next day still ends on this one: it shows as a time.
        if (wholeDays(end) != dayNumber_ && !entry.recurring && hasTimeOfDay(entry.end))
            entry.text += programString(IDS_MULTI_DAY);
        else
            entry.text += timeText(entry.end, pattern);
    } else {
        entry.end = entry.start;
    }
    entry.text += u' ';
    entry.text += subject;
}

// Null when the day's occurrence was deleted or memory runs out; the caller then leaves the item
// out.
std::unique_ptr<AppointmentEntry> DayQuery::makeEntry(IAppointment* found) {
    std::unique_ptr<AppointmentEntry> entry(new (std::nothrow) AppointmentEntry);
    if (!entry)
        return nullptr;
    LONG oid = 0;
    found->get_Oid(&oid);
    // Read from the found item, before `source` may move to an exception, so the entry keeps the
    // series' oid.
    entry->oid = static_cast<DWORD>(oid);

    IAppointment* source = found;
    // Owns the exception's appointment while `source` points to it, so it has to live to the end
    // of the method.
    ComPtr<IAppointment> changed;
    VARIANT_BOOL recurring = VARIANT_FALSE;
    found->get_IsRecurring(&recurring);
    if (recurring != VARIANT_FALSE) {
        entry->recurring = true;
        switch (occurrenceOnDay(found, &changed)) {
        case Occurrence::Deleted:
            return nullptr;
        case Occurrence::Changed:
            entry->exceptionInstance = true;
            source = changed.get();
            break;
        case Occurrence::Unchanged:
            break;
        }
    }

    Bstr subject;
    source->get_Subject(subject.put());
    VARIANT_BOOL allDay = VARIANT_FALSE;
    source->get_AllDayEvent(&allDay);
    if (allDay != VARIANT_FALSE) {
        entry->allDay = true;
        // The subject stands alone, and start and end keep their zeros.
        entry->text = subject.text();
    } else {
        readTimes(source, subject.text(), *entry);
    }

    VARIANT_BOOL reminder = VARIANT_FALSE;
    source->get_ReminderSet(&reminder);
    // A reminder comes first: an all-day event that has one shows the reminder icon, not an empty
    // place.
    if (reminder != VARIANT_FALSE)
        entry->marker = AppointmentEntry::ReminderIcon;
    else if (entry->allDay)
        entry->marker = AppointmentEntry::NoIcon;
    else
        entry->marker = AppointmentEntry::AppointmentIcon;

    entry->hasNote = itemHasNote(source);
    LONG sensitivity = olNormal;
    source->get_Sensitivity(&sensitivity);
    entry->isPrivate = sensitivity == olPrivate;
    return entry;
}

// Appends to what the list already holds. The filter sees the found item's categories, even where
// the entry is then read from a changed occurrence.
bool DayQuery::collect(EntryList<AppointmentEntry>& entries) {
    return search([&](IAppointment* found) {
        Bstr categories;
        found->get_Categories(categories.put());
        if (!filter_.matches(categories.get()))
            return false;
        if (std::unique_ptr<AppointmentEntry> entry = makeEntry(found))
            entries.append(std::move(entry));
        return false;
    });
}

// Builds no entries. The result of search() is not used, since it is also true when every item was
// filtered out.
bool DayQuery::anyShown() {
    bool shown = false;
    search([&](IAppointment* found) {
        Bstr categories;
        found->get_Categories(categories.put());
        if (!filter_.matches(categories.get()))
            return false;
        VARIANT_BOOL recurring = VARIANT_FALSE;
        found->get_IsRecurring(&recurring);
        // Returning `shown` ends the walk at the first item that is not a deleted occurrence.
        shown = recurring == VARIANT_FALSE || occurrenceOnDay(found, nullptr) != Occurrence::Deleted;
        return shown;
    });
    return shown;
}
