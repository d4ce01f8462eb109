// The tasks that matter on a selected day, in the store's subject order: those whose categories
// pass the task category filter and that the task filter options keep, completed ones only when
// they are to be shown. Overdue tasks pass whatever the options.
#pragma once

#include <pimstore.h>

#include "core/app_settings.h"
#include "pim/category_filter.h"
#include "pim/entry_list.h"
#include "pim/task_entry.h"

class TaskQuery {
public:
    // `app` is borrowed for the query's life; `selectedDay` is a whole day (no time of day).
    // `taskOptions` holds the AppSettings task option bits; 0 keeps every task.
    TaskQuery(IPOutlookApp* app, DATE selectedDay, DWORD taskOptions, bool showCompleted,
              const WCHAR* categoryFilter);

    // Appends one entry per task kept. False when the task list cannot be read (nothing appended)
    // or an entry cannot be allocated (the entries so far stay).
    bool collect(EntryList<TaskEntry>& entries);

    // Whether the options keep a task with these dates on the selected day.
    bool passes(DATE startDate, DATE dueDate) const;

private:
    std::unique_ptr<TaskEntry> makeEntry(ITask* task) const;

    IPOutlookApp* app_;
    DATE selectedDay_;
    DWORD taskOptions_;
    bool showCompleted_;
    CategoryFilter filter_;
};
