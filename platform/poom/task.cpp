#include "poom/task.h"

#include "objstore/store.h"
#include "poom/bstr_text.h"
#include "poom/editor_hook.h"
#include "poom/ink_buffer.h"
#include "poom/item_store.h"

namespace poom {

namespace {

template <class T, class U> HRESULT give(T* out, U value) {
    if (!out)
        return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

DATE dateOrNone(const std::optional<LocalSeconds>& value) {
    return value ? dateFromSeconds(*value) : noDate;
}

// NoDate, or anything from the year 4501 on, clears the date.
HRESULT putDate(DATE date, std::optional<LocalSeconds>& field) {
    if (date >= noDate) {
        field.reset();
        return S_OK;
    }
    auto seconds = secondsFromDate(date);
    if (!seconds)
        return E_INVALIDARG;
    field = *seconds;
    return S_OK;
}

VARIANT_BOOL variantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

Task::Task(IPOutlookApp* app) {
    if (app) {
        app->AddRef();
        app_ = ComPtr<IPOutlookApp>(app);
    }
}

Task* Task::fromSearch(IPOutlookApp* app, const TaskData& data) {
    auto* task = new Task(app);
    task->data_ = data;
    return task;
}

Task* Task::load(IPOutlookApp* app, CEOID oid) {
    sql::Connection* connection = objstore::Store::connection();
    if (!connection)
        return nullptr;
    auto* task = new Task(app);
    if (!items::load(*connection, oid, task->data_)) {
        task->Release();
        return nullptr;
    }
    return task;
}

STDMETHODIMP Task::GetRecurrencePattern(IRecurrencePattern** pattern) {
    if (pattern)
        *pattern = nullptr;
    return E_NOTIMPL; // recurring tasks keep their rule but are not edited here
}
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
    return give(date, dateOrNone(data_.startDate));
}
STDMETHODIMP Task::get_DueDate(DATE* date) {
    return give(date, dateOrNone(data_.dueDate));
}
STDMETHODIMP Task::get_DateCompleted(DATE* date) {
    return give(date, dateOrNone(data_.dateCompleted));
}
STDMETHODIMP Task::get_Importance(LONG* importance) {
    return give(importance, data_.importance);
}
STDMETHODIMP Task::get_Complete(VARIANT_BOOL* complete) {
    return give(complete, variantBool(data_.complete));
}
STDMETHODIMP Task::get_Sensitivity(LONG* sensitivity) {
    return give(sensitivity, data_.sensitivity);
}
STDMETHODIMP Task::get_TeamTask(VARIANT_BOOL* team) {
    return give(team, variantBool(data_.teamTask));
}
STDMETHODIMP Task::get_Body(BSTR* body) {
    return toBstr(data_.body, body);
}
STDMETHODIMP Task::get_BodyInk(int* bytes, BYTE** ink) {
    return giveInk(data_.ink, bytes, ink);
}
STDMETHODIMP Task::get_ReminderSet(VARIANT_BOOL* set) {
    return give(set, variantBool(data_.reminderSet));
}
STDMETHODIMP Task::get_ReminderSoundFile(BSTR* file) {
    return toBstr(data_.reminderSound, file);
}
STDMETHODIMP Task::get_ReminderTime(DATE* time) {
    return give(time, dateOrNone(data_.reminderTime));
}
STDMETHODIMP Task::get_ReminderOptions(LONG* options) {
    return give(options, data_.reminderOptions);
}
STDMETHODIMP Task::get_Oid(LONG* oid) {
    return give(oid, data_.oid);
}
STDMETHODIMP Task::get_Application(IPOutlookApp** app) {
    return giveOut(app_.get(), app);
}
STDMETHODIMP Task::put_Subject(BSTR subject) {
    data_.subject = fromBstr(subject);
    return S_OK;
}
STDMETHODIMP Task::put_Categories(BSTR categories) {
    data_.categories = fromBstr(categories);
    return S_OK;
}
STDMETHODIMP Task::put_StartDate(DATE date) {
    return putDate(date, data_.startDate);
}
STDMETHODIMP Task::put_DueDate(DATE date) {
    return putDate(date, data_.dueDate);
}
STDMETHODIMP Task::put_Importance(LONG importance) {
    data_.importance = importance; // kept as given; readers treat unknown values as normal
    return S_OK;
}
STDMETHODIMP Task::put_Complete(VARIANT_BOOL complete) {
    data_.complete = complete != VARIANT_FALSE;
    if (data_.complete && !data_.dateCompleted)
        data_.dateCompleted = startOfDay(nowSeconds());
    if (!data_.complete)
        data_.dateCompleted.reset();
    return S_OK;
}
STDMETHODIMP Task::put_Sensitivity(LONG sensitivity) {
    data_.sensitivity = sensitivity;
    return S_OK;
}
STDMETHODIMP Task::put_TeamTask(VARIANT_BOOL team) {
    data_.teamTask = team != VARIANT_FALSE;
    return S_OK;
}
STDMETHODIMP Task::put_Body(BSTR body) {
    data_.body = fromBstr(body);
    return S_OK;
}
STDMETHODIMP Task::put_BodyInk(int bytes, const BYTE* ink) {
    return takeInk(bytes, ink, data_.ink);
}
STDMETHODIMP Task::put_ReminderSet(VARIANT_BOOL set) {
    data_.reminderSet = set != VARIANT_FALSE;
    return S_OK;
}
STDMETHODIMP Task::put_ReminderSoundFile(BSTR file) {
    data_.reminderSound = fromBstr(file);
    return S_OK;
}
STDMETHODIMP Task::put_ReminderTime(DATE time) {
    return putDate(time, data_.reminderTime);
}
STDMETHODIMP Task::put_ReminderOptions(LONG options) {
    data_.reminderOptions = options;
    return S_OK;
}
STDMETHODIMP Task::Save() {
    return items::saveItem(data_) ? S_OK : E_FAIL;
}
STDMETHODIMP Task::Delete() {
    return items::deleteItem(ItemKind::Task, data_.oid) ? S_OK : E_FAIL;
}
STDMETHODIMP Task::SkipRecurrence() {
    return E_NOTIMPL;
}
STDMETHODIMP Task::Copy(ITask** copy) {
    if (!copy)
        return E_POINTER;
    auto* twin = new Task(app_.get());
    twin->data_ = data_;
    twin->data_.oid = 0;
    twin->data_.uid.clear();
    *copy = twin;
    return S_OK;
}
STDMETHODIMP Task::Display() {
    return runEditor(ItemKind::Task, this);
}
STDMETHODIMP Task::ClearRecurrencePattern() {
    data_.rule.clear();
    return S_OK;
}

} // namespace poom
