// A task of the store.
#pragma once

#include "poom/item_data.h"
#include "poom/store_item.h"

namespace poom {

// Passing Task itself to StoreItem lets the base's load() and Copy() create tasks without knowing
// the class. The base also holds the fields and supplies saving, deleting, sensitivity and ink, so
// only what is particular to tasks is declared here. Task adds no state of its own and no
// copyRestTo(), so a copy is complete with the base's fields.
class Task : public StoreItem<Task, ITask, TaskData, ItemKind::Task> {
public:
    // Must stay callable with the application alone, because the base builds items as Self(app).
    // The base takes its own reference to the application and accepts null.
    explicit Task(IPOutlookApp* app) : StoreItem(app) {}
    // A task a search read whole.
    static Task* fromSearch(IPOutlookApp* app, const TaskData& data);

    STDMETHODIMP GetRecurrencePattern(IRecurrencePattern** pattern) override;
    STDMETHODIMP get_IsRecurring(VARIANT_BOOL* recurring) override;
    STDMETHODIMP get_Subject(BSTR* subject) override;
    STDMETHODIMP get_Categories(BSTR* categories) override;
    STDMETHODIMP get_StartDate(DATE* date) override;
    STDMETHODIMP get_DueDate(DATE* date) override;
    STDMETHODIMP get_DateCompleted(DATE* date) override;
    STDMETHODIMP get_Importance(LONG* importance) override;
    STDMETHODIMP get_Complete(VARIANT_BOOL* complete) override;
    STDMETHODIMP get_TeamTask(VARIANT_BOOL* team) override;
    STDMETHODIMP get_Body(BSTR* body) override;
    STDMETHODIMP get_ReminderSet(VARIANT_BOOL* set) override;
    STDMETHODIMP get_ReminderSoundFile(BSTR* file) override;
    STDMETHODIMP get_ReminderTime(DATE* time) override;
    STDMETHODIMP get_ReminderOptions(LONG* options) override;
    STDMETHODIMP put_Subject(BSTR subject) override;
    STDMETHODIMP put_Categories(BSTR categories) override;
    STDMETHODIMP put_StartDate(DATE date) override;
    STDMETHODIMP put_DueDate(DATE date) override;
    STDMETHODIMP put_Importance(LONG importance) override;
    // Also sets or clears the completion date, for which this class declares no setter.
    STDMETHODIMP put_Complete(VARIANT_BOOL complete) override;
    STDMETHODIMP put_TeamTask(VARIANT_BOOL team) override;
    STDMETHODIMP put_Body(BSTR body) override;
    STDMETHODIMP put_ReminderSet(VARIANT_BOOL set) override;
    STDMETHODIMP put_ReminderSoundFile(BSTR file) override;
    STDMETHODIMP put_ReminderTime(DATE time) override;
    STDMETHODIMP put_ReminderOptions(LONG options) override;
    STDMETHODIMP SkipRecurrence() override;
    STDMETHODIMP ClearRecurrencePattern() override;

protected:
    // Has to match the interface named in the base's template arguments.
    const IID& interfaceId() const override { return IID_ITask; }
};

} // namespace poom
