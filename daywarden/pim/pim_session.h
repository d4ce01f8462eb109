// The program's one connection to the Pocket Outlook store. Every read and write of appointments,
// tasks and contacts goes through it; the views keep only object identifiers and have each item
// fetched again for every operation. Every interface an operation obtains is released before the
// operation returns.
//
// Until open() succeeds there is no application object: every operation and query returns false
// and touches nothing.
#pragma once

#include <pimstore.h>

#include "pim/appointment_entry.h"
#include "pim/com_ptr.h"
#include "pim/entry_list.h"
#include "pim/task_entry.h"

struct AppSettings;

// What deleteAppointment removes.
enum DeleteScope : int {
    DeleteWholeItem = 0,  // the appointment; for a recurring one its whole series
    DeleteOccurrence = 1, // only the series' occurrence on the given day
};

class PimSession {
public:
    // The settings are read by the queries (the category filters and the task filter options)
    // each time one starts; they must outlive the session's last query.
    explicit PimSession(const AppSettings& settings);
    virtual ~PimSession();
    PimSession(const PimSession&) = delete;
    PimSession& operator=(const PimSession&) = delete;

    // Creates the store's application object and logs on with the owner window.
    bool open(HWND owner);
    bool isOpen() const { return loggedOn_; }

    // Appointments. Each returns true on success; a failure leaves the store as the failing call
    // left it.
    bool openAppointment(DWORD oid);
    // Creates an appointment on the date (at the store's default time of day), saves it and opens
    // the store's editor on it; an appointment left without a subject is removed again.
    bool newAppointment(const SYSTEMTIME& date);
    // Moves the start (and with it the end) forward; for an occurrence the oid is the series'.
    bool moveAppointment(DWORD oid, UINT minutes);
    bool beamAppointment(DWORD oid);
    // For DeleteOccurrence, `date` is the day the occurrence is shown on: its hour and minute become
    // the series' start time and the occurrence starting then is deleted. Any other scope does
    // nothing and succeeds.
    bool deleteAppointment(DWORD oid, int scope, SYSTEMTIME& date);

    // Tasks and contacts.
    bool newTask();
    bool createTask(const WCHAR* subject, LONG importance);
    bool openTask(DWORD oid);
    bool setTaskComplete(DWORD oid, bool complete);
    bool setTaskImportance(DWORD oid, LONG importance);
    bool beamTask(DWORD oid);
    bool deleteTask(DWORD oid);
    bool newContact();

    // The day's appointment entries in ascending order of start, filtered by AFilter. False, with
    // nothing appended, when the calendar cannot be searched or nothing touches the day.
    bool queryDay(const SYSTEMTIME& day, EntryList<AppointmentEntry>& entries);
    // Whether queryDay would show anything for the day; stops at the first appointment that counts.
    // Also called from the month view's worker thread.
    bool dayHasAppointments(const SYSTEMTIME& day);
    // The same with the appointment category filter given as text: a worker thread passes a copy
    // taken on the user-interface thread, which may change the setting while the worker runs.
    bool dayHasAppointments(const SYSTEMTIME& day, const std::u16string& appointmentFilter);
    // The tasks shown on the selected day (a whole-day automation date) in the store's subject
    // order, by TFilter, TaskOptions and the ShowCompleted flag.
    bool queryTasks(DATE selectedDay, EntryList<TaskEntry>& entries);

private:
    // Deletes the new appointment whose editor never finished (the program ended while it was
    // open), if it is still without a subject.
    void removeUnfinishedAppointment();
    template <typename Interface> ComPtr<Interface> fetch(DWORD oid, REFIID iid);
    template <typename Interface> ComPtr<Interface> create(int itemType, REFIID iid);
    bool beam(int itemType, IUnknown* item);
    bool deleteOccurrence(IAppointment* series, SYSTEMTIME& date);

    bool loggedOn_ = false;
    ComPtr<IPOutlookApp> app_;
    const AppSettings& settings_;
};
