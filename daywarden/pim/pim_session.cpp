#include "pim/pim_session.h"

#include "core/app_settings.h"
#include "core/dates.h"
#include "core/reg_key.h"
#include "pim/bstr.h"
#include "pim/day_query.h"
#include "pim/task_query.h"

PimSession::PimSession(const AppSettings& settings) : settings_(settings) {}

PimSession::~PimSession() {
    // This runs before the members are destroyed, so app_ is still held for Logoff and released
    // afterwards.
    if (loggedOn_ && app_)
        app_->Logoff();
}

bool PimSession::open(HWND owner) {
    if (loggedOn_)
        return true;
    if (!app_ && FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                         app_.putVoid()))) {
        app_.reset();
        return false;
    }
    if (!app_ || FAILED(app_->Logon(reinterpret_cast<LONG_PTR>(owner))))
        return false;
    loggedOn_ = true;
    removeUnfinishedAppointment();
    return true;
}

namespace {

// Where a new appointment is noted while its editor is open: it is in the store before the editor
// opens, and a program that ended meanwhile (killed, the device reset) would otherwise leave it
// there without a subject.
constexpr const WCHAR* SessionKey = u"Software\\Daywarden";
constexpr const WCHAR* UnfinishedValue = u"NewAppointment";

void noteUnfinished(DWORD oid) {
    RegKey key;
    if (key.create(HKEY_CURRENT_USER, SessionKey) == ERROR_SUCCESS)
        key.writeDword(UnfinishedValue, oid);
}

void forgetUnfinished() {
    RegKey key;
    if (key.open(HKEY_CURRENT_USER, SessionKey) == ERROR_SUCCESS)
        RegDeleteValueW(key.handle(), UnfinishedValue);
}

} // namespace

void PimSession::removeUnfinishedAppointment() {
    RegKey key;
    if (key.open(HKEY_CURRENT_USER, SessionKey) != ERROR_SUCCESS)
        return;
    const DWORD oid = key.readDword(UnfinishedValue, 0);
    if (oid == 0)
        return;
    // Only an appointment still without a subject is the editor's unfinished one.
    if (ComPtr<IAppointment> left = fetch<IAppointment>(oid, IID_IAppointment)) {
        Bstr subject;
        left->get_Subject(subject.put());
        if (subject.empty())
            left->Delete();
    }
    RegDeleteValueW(key.handle(), UnfinishedValue);
}

// An empty result stands for a missing application object or a failed lookup, and callers test
// just for that. The cast to LONG undoes the one to DWORD made when the entry was built.
template <typename Interface> ComPtr<Interface> PimSession::fetch(DWORD oid, REFIID iid) {
    if (!app_)
        return {};
    ComPtr<IUnknown> item;
    if (FAILED(app_->GetItemFromOid(static_cast<LONG>(oid), item.put())))
        return {};
    return queryInterface<Interface>(item.get(), iid);
}

// The new item is not saved here; that is left to each caller.
template <typename Interface> ComPtr<Interface> PimSession::create(int itemType, REFIID iid) {
    if (!app_)
        return {};
    ComPtr<IUnknown> item;
    if (FAILED(app_->CreateItem(itemType, item.put())))
        return {};
    return queryInterface<Interface>(item.get(), iid);
}

bool PimSession::openAppointment(DWORD oid) {
    ComPtr<IAppointment> appointment = fetch<IAppointment>(oid, IID_IAppointment);
    if (!appointment)
        return false;
    appointment->Display();
    appointment->Save();
    return true;
}

bool PimSession::newAppointment(const SYSTEMTIME& date) {
    ComPtr<IAppointment> appointment = create<IAppointment>(olAppointmentItem, IID_IAppointment);
    if (!appointment)
        return false;
    // The store's default start gives the time of day; the date is the caller's.
    DATE start = 0;
    appointment->get_Start(&start);
    SYSTEMTIME time{};
    fromOleDate(time, start);
    setCalendarDate(time, date.wMonth, date.wDay, date.wYear);
    appointment->put_Start(toOleDate(time));
    // The appointment exists in the store before its editor opens; one that could not be stored
    // is not edited.
    if (FAILED(appointment->Save()))
        return false;
    LONG oid = 0;
    appointment->get_Oid(&oid);
    noteUnfinished(static_cast<DWORD>(oid));
    if (FAILED(appointment->Display())) {
        forgetUnfinished();
        return false;
    }
    Bstr subject;
    appointment->get_Subject(subject.put());
    if (subject.empty())
        appointment->Delete();
    else
        appointment->Save();
    forgetUnfinished();
    return true;
}

bool PimSession::moveAppointment(DWORD oid, UINT minutes) {
    ComPtr<IAppointment> appointment = fetch<IAppointment>(oid, IID_IAppointment);
    if (!appointment)
        return false;
    DATE start = 0;
    appointment->get_Start(&start);
    SYSTEMTIME time{};
    fromOleDate(time, start);
    // minutes is unsigned, and widening it to LONGLONG keeps large values positive; 4294967295
    // would turn into -1 in a signed 32-bit number.
    addMinutes(time, static_cast<LONGLONG>(minutes));
    // The store keeps the duration: the end moves with the start.
    appointment->put_Start(toOleDate(time));
    return SUCCEEDED(appointment->Save());
}

// Uses app_ without a test: callers pass an item that came from fetch, which yields one only when
// app_ is set. The item is first placed in the infrared folder, then the folder is sent.
bool PimSession::beam(int itemType, IUnknown* item) {
    ComPtr<IFolder> infrared;
    if (FAILED(app_->GetDefaultFolder(olFolderInfrared, infrared.put())) || !infrared)
        return false;
    if (FAILED(infrared->AddItemToInfraredFolder(itemType, item)))
        return false;
    return SUCCEEDED(infrared->SendToInfrared());
}

bool PimSession::beamAppointment(DWORD oid) {
    ComPtr<IAppointment> appointment = fetch<IAppointment>(oid, IID_IAppointment);
    return appointment && beam(olAppointmentItem, appointment.get());
}

// GetOccurrence looks an occurrence up by its start, so the day alone is not enough. With a series
// starting at 14:30, a date of 3 May at 0:00 becomes 3 May at 14:30. The caller's date keeps this
// time even when a later step fails.
bool PimSession::deleteOccurrence(IAppointment* series, SYSTEMTIME& date) {
    DATE start = 0;
    series->get_Start(&start);
    SYSTEMTIME seriesStart{};
    fromOleDate(seriesStart, start);
    date.wHour = seriesStart.wHour;
    date.wMinute = seriesStart.wMinute;
    date.wSecond = 0;
    date.wMilliseconds = 0;
    ComPtr<IRecurrencePattern> pattern;
    if (FAILED(series->GetRecurrencePattern(pattern.put())) || !pattern)
        return false;
    ComPtr<IAppointment> occurrence;
    if (FAILED(pattern->GetOccurrence(toOleDate(date), occurrence.put())) || !occurrence)
        return false;
    return SUCCEEDED(occurrence->Delete());
}

bool PimSession::deleteAppointment(DWORD oid, int scope, SYSTEMTIME& date) {
    // These are DeleteScope numbers. DeleteAnswer counts differently, its WholeItem being 1 like
    // DeleteOccurrence here, so an answer must be translated and not cast.
    if (scope != DeleteWholeItem && scope != DeleteOccurrence)
        return true;
    ComPtr<IAppointment> appointment = fetch<IAppointment>(oid, IID_IAppointment);
    if (!appointment)
        return false;
    if (scope == DeleteWholeItem)
        return SUCCEEDED(appointment->Delete());
    return deleteOccurrence(appointment.get(), date);
}

bool PimSession::newTask() {
    ComPtr<ITask> task = create<ITask>(olTaskItem, IID_ITask);
    if (!task || FAILED(task->Display()))
        return false;
    // A new task left without a subject (its editor cancelled, or closed with nothing typed) is
    // not kept: removed if the editor stored it, never stored otherwise.
    Bstr subject;
    task->get_Subject(subject.put());
    if (subject.empty()) {
        LONG oid = 0;
        task->get_Oid(&oid);
        if (oid != 0)
            task->Delete();
        return true;
    }
    return SUCCEEDED(task->Save());
}

bool PimSession::createTask(const WCHAR* subject, LONG importance) {
    ComPtr<ITask> task = create<ITask>(olTaskItem, IID_ITask);
    if (!task)
        return false;
    // A null subject is stored as an empty one.
    Bstr text(subject != nullptr ? subject : u"");
    task->put_Subject(text.get());
    task->put_Importance(importance);
    return SUCCEEDED(task->Save());
}

bool PimSession::openTask(DWORD oid) {
    ComPtr<ITask> task = fetch<ITask>(oid, IID_ITask);
    if (!task || FAILED(task->Display()))
        return false;
    return SUCCEEDED(task->Save());
}

bool PimSession::setTaskComplete(DWORD oid, bool complete) {
    ComPtr<ITask> task = fetch<ITask>(oid, IID_ITask);
    if (!task)
        return false;
    // VARIANT_TRUE is -1 while a converted bool would be 1, hence the explicit choice.
    task->put_Complete(complete ? VARIANT_TRUE : VARIANT_FALSE);
    return SUCCEEDED(task->Save());
}

bool PimSession::setTaskImportance(DWORD oid, LONG importance) {
    ComPtr<ITask> task = fetch<ITask>(oid, IID_ITask);
    if (!task)
        return false;
    task->put_Importance(importance);
    return SUCCEEDED(task->Save());
}

bool PimSession::beamTask(DWORD oid) {
    ComPtr<ITask> task = fetch<ITask>(oid, IID_ITask);
    // The empty pointer is ruled out first, which also guarantees the app_ that beam relies on.
    return task && beam(olTaskItem, task.get());
}

bool PimSession::deleteTask(DWORD oid) {
    ComPtr<ITask> task = fetch<ITask>(oid, IID_ITask);
    return task && SUCCEEDED(task->Delete());
}

bool PimSession::newContact() {
    ComPtr<IContact> contact = create<IContact>(olContactItem, IID_IContact);
    if (!contact || FAILED(contact->Display()))
        return false;
    return SUCCEEDED(contact->Save());
}

bool PimSession::queryDay(const SYSTEMTIME& day, EntryList<AppointmentEntry>& entries) {
    // The query borrows app_ and ends with this call, so it cannot outlast the session.
    DayQuery query(app_.get(), day, settings_.AFilter.c_str());
    return query.collect(entries);
}

bool PimSession::dayHasAppointments(const SYSTEMTIME& day) {
    return dayHasAppointments(day, settings_.AFilter);
}

bool PimSession::dayHasAppointments(const SYSTEMTIME& day, const std::u16string& appointmentFilter) {
    // Reads the filter from the argument and not from settings_, which is what lets a worker
    // thread use its own copy.
    DayQuery query(app_.get(), day, appointmentFilter.c_str());
    return query.anyShown();
}

bool PimSession::queryTasks(DATE selectedDay, EntryList<TaskEntry>& entries) {
    // Just the ShowCompleted bit of Flags is passed on, as a plain bool.
    TaskQuery query(app_.get(), selectedDay, settings_.TaskOptions,
                    (settings_.Flags & AppSettings::ShowCompleted) != 0, settings_.TFilter.c_str());
    return query.collect(entries);
}
