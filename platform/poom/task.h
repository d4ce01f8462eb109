// A task of the store.
#pragma once

#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/item_data.h"

namespace poom {

// Serves one task to COM callers from a private copy of its data. A task starts empty through the
// constructor, or filled through load or fromSearch; callers then read and change data_ through
// the properties, and Save passes the whole of it to the item store. The changes of one object are
// therefore not seen by another already loaded for the same item. Recurrence is limited to asking
// whether there is a rule and clearing it.
class Task : public ComObject<ITask> {
public:
    explicit Task(IPOutlookApp* app);
    // Returns null instead of an empty task when the item cannot be read.
    static Task* load(IPOutlookApp* app, CEOID oid);
    // A task a search read whole.
    static Task* fromSearch(IPOutlookApp* app, const TaskData& data);
    // The reference points into the task: it follows later property changes and ends with the
    // object.
    const TaskData& data() const { return data_; }

    STDMETHODIMP GetRecurrencePattern(IRecurrencePattern** pattern) override;
    STDMETHODIMP get_IsRecurring(VARIANT_BOOL* recurring) override;
    STDMETHODIMP get_Subject(BSTR* subject) override;
    STDMETHODIMP get_Categories(BSTR* categories) override;
    STDMETHODIMP get_StartDate(DATE* date) override;
    STDMETHODIMP get_DueDate(DATE* date) override;
    // Has no setter: put_Complete sets and clears this date.
    STDMETHODIMP get_DateCompleted(DATE* date) override;
    STDMETHODIMP get_Importance(LONG* importance) override;
    STDMETHODIMP get_Complete(VARIANT_BOOL* complete) override;
    STDMETHODIMP get_Sensitivity(LONG* sensitivity) override;
    STDMETHODIMP get_TeamTask(VARIANT_BOOL* team) override;
    STDMETHODIMP get_Body(BSTR* body) override;
    STDMETHODIMP get_BodyInk(int* bytes, BYTE** ink) override;
    STDMETHODIMP get_ReminderSet(VARIANT_BOOL* set) override;
    STDMETHODIMP get_ReminderSoundFile(BSTR* file) override;
    STDMETHODIMP get_ReminderTime(DATE* time) override;
    STDMETHODIMP get_ReminderOptions(LONG* options) override;
    STDMETHODIMP get_Oid(LONG* oid) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;
    STDMETHODIMP put_Subject(BSTR subject) override;
    STDMETHODIMP put_Categories(BSTR categories) override;
    STDMETHODIMP put_StartDate(DATE date) override;
    STDMETHODIMP put_DueDate(DATE date) override;
    STDMETHODIMP put_Importance(LONG importance) override;
    STDMETHODIMP put_Complete(VARIANT_BOOL complete) override;
    STDMETHODIMP put_Sensitivity(LONG sensitivity) override;
    STDMETHODIMP put_TeamTask(VARIANT_BOOL team) override;
    STDMETHODIMP put_Body(BSTR body) override;
    STDMETHODIMP put_BodyInk(int bytes, const BYTE* ink) override;
    STDMETHODIMP put_ReminderSet(VARIANT_BOOL set) override;
    STDMETHODIMP put_ReminderSoundFile(BSTR file) override;
    STDMETHODIMP put_ReminderTime(DATE time) override;
    STDMETHODIMP put_ReminderOptions(LONG options) override;
    STDMETHODIMP Save() override;
    STDMETHODIMP Delete() override;
    STDMETHODIMP SkipRecurrence() override;
    STDMETHODIMP Copy(ITask** copy) override;
    STDMETHODIMP Display() override;
    STDMETHODIMP ClearRecurrencePattern() override;

protected:
    const IID& interfaceId() const override { return IID_ITask; }

private:
    // Passed on to the tasks that Copy makes; empty when the task was built without an
    // application.
    ComPtr<IPOutlookApp> app_;
    TaskData data_;
};

} // namespace poom
