#include "pim/task_query.h"

#include <new>

#include <winbase.h>

#include "pim/bstr.h"
#include "pim/com_ptr.h"
#include "pim/item_note.h"

TaskQuery::TaskQuery(IPOutlookApp* app, DATE selectedDay, DWORD taskOptions, bool showCompleted,
                     const WCHAR* categoryFilter)
    : app_(app), selectedDay_(selectedDay), taskOptions_(taskOptions), showCompleted_(showCompleted),
      filter_(categoryFilter) {}

// The options add to each other: one that matches is enough. For selected day 36526, a task from
// 36520 to 36530 needs InProgress, and one due on 36526 passes with DueBySelected.
bool TaskQuery::passes(DATE startDate, DATE dueDate) const {
    if (taskOptions_ == 0)
        return true;
    // The store keeps task dates at midnight, so a task due on the selected day equals it exactly.
    if ((taskOptions_ & AppSettings::DueBySelected) && dueDate != NoDate && dueDate == selectedDay_)
        return true;
    if ((taskOptions_ & AppSettings::InProgress) && startDate != NoDate && dueDate != NoDate &&
        startDate <= selectedDay_ && dueDate >= selectedDay_)
        return true;
    if ((taskOptions_ & AppSettings::NoDueDate) && dueDate == NoDate)
        return true;
    // With some option set, an overdue task passes here whichever it is: due 36520 is before
    // 36526. A task without a due date fails, because NoDate is greater than the selected day.
    return dueDate < selectedDay_;
}

std::unique_ptr<TaskEntry> TaskQuery::makeEntry(ITask* task) const {
    std::unique_ptr<TaskEntry> entry(new (std::nothrow) TaskEntry);
    if (!entry)
        return nullptr;
    LONG oid = 0;
    task->get_Oid(&oid);
    entry->oid = static_cast<DWORD>(oid);
    Bstr subject;
    task->get_Subject(subject.put());
    entry->subject = subject.text();
    LONG importance = olImportanceNormal;
    task->get_Importance(&importance);
    entry->priority = importance >= olImportanceLow && importance <= olImportanceHigh
                          ? static_cast<WORD>(importance)
                          : static_cast<WORD>(olImportanceNormal);
    VARIANT_BOOL flag = VARIANT_FALSE;
    task->get_Complete(&flag);
    entry->completed = flag != VARIANT_FALSE;
    flag = VARIANT_FALSE;
    task->get_ReminderSet(&flag);
    entry->reminderSet = flag != VARIANT_FALSE;
    flag = VARIANT_FALSE;
    task->get_IsRecurring(&flag);
    entry->recurring = flag != VARIANT_FALSE;
    LONG sensitivity = olNormal;
    task->get_Sensitivity(&sensitivity);
    entry->isPrivate = sensitivity == olPrivate;
    task->get_DueDate(&entry->dueDate);
    entry->overdue = entry->dueDate < selectedDay_;
    task->get_StartDate(&entry->startDate);
    entry->hasNote = itemHasNote(task);
    return entry;
}

bool TaskQuery::collect(EntryList<TaskEntry>& entries) {
    if (app_ == nullptr)
        return false;
    ComPtr<IFolder> folder;
    if (FAILED(app_->GetDefaultFolder(olFolderTasks, folder.put())) || !folder)
        return false;
    ComPtr<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.put())) || !items)
        return false;
    Bstr sortProperty(u"[Subject]");
    items->Sort(sortProperty.get(), VARIANT_FALSE);
    // Recurrences stay folded, so a recurring task is one item and the count is finite.
    items->put_IncludeRecurrences(VARIANT_FALSE);
    int count = 0;
    if (FAILED(items->get_Count(&count)))
        return false;

    // Items are numbered from 1. One that cannot be fetched ends the walk with the entries so far
    // and a true result, while one that is not a task is skipped.
    for (int index = 1; index <= count; ++index) {
        ComPtr<IUnknown> item;
        if (FAILED(items->Item(index, item.put())) || !item)
            break;
        ComPtr<ITask> task = queryInterface<ITask>(item.get(), IID_ITask);
        if (!task)
            continue;
        Bstr categories;
        task->get_Categories(categories.put());
        if (!filter_.matches(categories.get()))
            continue;
        // If a read sets nothing, the task is treated as having no such date.
        DATE startDate = NoDate;
        DATE dueDate = NoDate;
        task->get_StartDate(&startDate);
        task->get_DueDate(&dueDate);
        const bool kept = passes(startDate, dueDate);
        VARIANT_BOOL complete = VARIANT_FALSE;
        task->get_Complete(&complete);
        // Completion is tested apart from the dates, so a completed task stays hidden even when
        // overdue, unless completed ones are shown.
        if (!kept || (complete != VARIANT_FALSE && !showCompleted_))
            continue;
        std::unique_ptr<TaskEntry> entry = makeEntry(task.get());
        if (!entry)
            return false;
        entries.append(std::move(entry));
    }
    return true;
}
