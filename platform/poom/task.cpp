/*
 * Implements the task's properties over the fields in data_, which the base class loads and saves.
 * Getters convert a field for the caller and setters change it in memory, so nothing reaches the
 * store until Save(). Most properties stand alone, but completion also governs the completion
 * date, and the recurrence rule can be tested and cleared here but not edited.
 */
#include "poom/task.h"

#include "poom/bstr_text.h"

namespace poom {

// Fills the new task by copying the data, without the store read that load() makes.
Task* Task::fromSearch(IPOutlookApp* app, const TaskData& data) {
    auto* task = new Task(app);
    task->data_ = data;
    return task;
}

// The out pointer is nulled before the failure is returned, so a caller that releases it
// regardless does not touch an uninitialised pointer.
STDMETHODIMP Task::GetRecurrencePattern(IRecurrencePattern** pattern) {
    if (pattern)
        *pattern = nullptr;
    return E_NOTIMPL; // recurring tasks keep their rule but are not edited here
}
// Tells only whether a rule is present, so it can be true although GetRecurrencePattern() gives no
// pattern.
STDMETHODIMP Task::get_IsRecurring(VARIANT_BOOL* recurring) {
    return give(recurring, variantBool(!data_.rule.empty()));
}
STDMETHODIMP Task::get_Subject(BSTR* subject) {
    return toBstr(data_.subject, subject);
}
STDMETHODIMP Task::get_Categories(BSTR* categories) {
    return toBstr(data_.categories, categories);
}
STDMETHODIMP Task::get_StartDate(DATE* date) {
    return giveDate(data_.startDate, date);
}
STDMETHODIMP Task::get_DueDate(DATE* date) {
    return giveDate(data_.dueDate, date);
}
STDMETHODIMP Task::get_DateCompleted(DATE* date) {
    return giveDate(data_.dateCompleted, date);
}
STDMETHODIMP Task::get_Importance(LONG* importance) {
    return give(importance, data_.importance);
}
STDMETHODIMP Task::get_Complete(VARIANT_BOOL* complete) {
    return give(complete, variantBool(data_.complete));
}
STDMETHODIMP Task::get_TeamTask(VARIANT_BOOL* team) {
    return give(team, variantBool(data_.teamTask));
}
STDMETHODIMP Task::get_Body(BSTR* body) {
    return toBstr(data_.body, body);
}
STDMETHODIMP Task::get_ReminderSet(VARIANT_BOOL* set) {
    return give(set, variantBool(data_.reminderSet));
}
STDMETHODIMP Task::get_ReminderSoundFile(BSTR* file) {
    return toBstr(data_.reminderSound, file);
}
STDMETHODIMP Task::get_ReminderTime(DATE* time) {
    return giveDate(data_.reminderTime, time);
}
STDMETHODIMP Task::get_ReminderOptions(LONG* options) {
    return give(options, data_.reminderOptions);
}
STDMETHODIMP Task::put_Subject(BSTR subject) {
    return putText(subject, data_.subject);
}
STDMETHODIMP Task::put_Categories(BSTR categories) {
    return putText(categories, data_.categories);
}
STDMETHODIMP Task::put_StartDate(DATE date) {
    return putDate(date, data_.startDate);
}
STDMETHODIMP Task::put_DueDate(DATE date) {
    return putDate(date, data_.dueDate);
}
STDMETHODIMP Task::put_Importance(LONG importance) {
    return put(importance, data_.importance); // kept as given; readers treat unknown values as normal
}
STDMETHODIMP Task::put_Complete(VARIANT_BOOL complete) {
    // Any nonzero value counts as true, so a caller passing 1 instead of VARIANT_TRUE (-1) also
    // completes the task.
    data_.complete = complete != VARIANT_FALSE;
    // A date already there is kept. A task completed on Monday and set complete again on Wednesday
    // still says Monday; setting it incomplete in between clears the date, and it then says
    // Wednesday.
    if (data_.complete && !data_.dateCompleted)
        data_.dateCompleted = startOfDay(nowSeconds());
    if (!data_.complete)
        data_.dateCompleted.reset();
    return S_OK;
}
STDMETHODIMP Task::put_TeamTask(VARIANT_BOOL team) {
    return putBool(team, data_.teamTask);
}
STDMETHODIMP Task::put_Body(BSTR body) {
    return putText(body, data_.body);
}
STDMETHODIMP Task::put_ReminderSet(VARIANT_BOOL set) {
    return putBool(set, data_.reminderSet);
}
STDMETHODIMP Task::put_ReminderSoundFile(BSTR file) {
    return putText(file, data_.reminderSound);
}
STDMETHODIMP Task::put_ReminderTime(DATE time) {
    return putDate(time, data_.reminderTime);
}
STDMETHODIMP Task::put_ReminderOptions(LONG options) {
    return put(options, data_.reminderOptions);
}
STDMETHODIMP Task::SkipRecurrence() {
    return E_NOTIMPL;
}
// Empties the rule in memory, after which get_IsRecurring() gives false; the stored task keeps its
// rule until Save().
STDMETHODIMP Task::ClearRecurrencePattern() {
    data_.rule.clear();
    return S_OK;
}

} // namespace poom
