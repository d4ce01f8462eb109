// Items of the store made and filled in through the object model, as another program makes them;
// free of test assertions, for the tests' fixtures and the benchmarks alike.
#pragma once

#include <pimstore.h>

#include "pim/com_ptr.h"

namespace support {

// A new, unsaved item of the store: olAppointmentItem as an IAppointment, olTaskItem as an ITask.
// Nothing when the store makes none.
template <typename Interface> ComPtr<Interface> createItem(IPOutlookApp* app, int type, REFIID iid) {
    ComPtr<IUnknown> item;
    if (FAILED(app->CreateItem(type, item.put())))
        return {};
    return queryInterface<Interface>(item.get(), iid);
}

void setSubject(IAppointment* appointment, const char16_t* subject);
void setSubject(ITask* task, const char16_t* subject);
// "Work, Home"; null leaves the item without categories.
void setCategories(IAppointment* appointment, const char16_t* categories);
void setCategories(ITask* task, const char16_t* categories);
// An all-day event of the day of `day`: from its midnight to the next.
void setAllDay(IAppointment* appointment, const SYSTEMTIME& day);
// A daily series of `count` occurrences from the appointment's start; false when the appointment
// has no recurrence pattern. Takes effect when the appointment is saved.
bool setDaily(IAppointment* appointment, LONG count);

} // namespace support
