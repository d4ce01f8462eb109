// One day's appointments, as the views show them: the store selects the occurrences touching the
// day (recurring series expanded) in order of start; the category filter and each series' changed
// and deleted occurrences decide which are shown.
#pragma once

#include <string>

#include <pimstore.h>

#include "pim/appointment_entry.h"
#include "pim/category_filter.h"
#include "pim/com_ptr.h"
#include "pim/entry_list.h"

class DayQuery {
public:
    // `app` is borrowed for the query's life; only the date of `day` is used.
    DayQuery(IPOutlookApp* app, const SYSTEMTIME& day, const WCHAR* categoryFilter);

    // Appends one entry per occurrence shown. False, with nothing appended, when the calendar
    // cannot be searched or the search finds nothing.
    bool collect(EntryList<AppointmentEntry>& entries);
    // True as soon as one occurrence would be shown; reads only categories and recurrence.
    bool anyShown();

private:
    enum class Occurrence {
        Deleted,   // the series' occurrence on the day was deleted: nothing to show
        Unchanged, // read the found item itself
        Changed,   // read the exception's appointment
    };

    // Calls visit for each item found until it returns true; false when the search fails to start.
    template <typename Visit> bool search(Visit visit);
    // How the day's occurrence of a recurring item stands; `changed` receives its appointment.
    Occurrence occurrenceOnDay(IAppointment* series, ComPtr<IAppointment>* changed) const;
    std::unique_ptr<AppointmentEntry> makeEntry(IAppointment* found);
    void readTimes(IAppointment* source, const std::u16string& subject, AppointmentEntry& entry);
    std::u16string timeText(const SYSTEMTIME& time, const std::u16string& pattern) const;

    IPOutlookApp* app_;
    SYSTEMTIME day_;
    LONG dayNumber_; // the whole days of the day's automation date
    CategoryFilter filter_;
    std::u16string timePattern_; // the locale's clock, read at the first timed entry
};
