// The Pocket Outlook Object Model: the store's in-process automation server for appointments,
// tasks and contacts. Create the application object with CoCreateInstance(CLSID_Application, null,
// CLSCTX_INPROC_SERVER, IID_IPOutlookApp, ...), then Logon.
//
// Conventions: every method returns an HRESULT, negative on failure; texts are BSTRs that the
// caller frees with SysFreeString; dates are automation dates (DATE) in local time; booleans are
// VARIANT_BOOL. Methods that hand out an item (CreateItem, GetItemFromOid, Find, FindNext, Item,
// Add) give it as an IUnknown* whose value is the item's own interface (IAppointment, ITask or
// IContact, the dual-interface convention): the caller may use it as that interface directly or
// QueryInterface for it. Every interface handed out carries one reference for the caller.
#pragma once

#include "objbase.h"
#include "oleauto.h"

// Folders (GetDefaultFolder).
enum OlDefaultFolders {
    olFolderCalendar = 9,
    olFolderContacts = 10,
    olFolderTasks = 13,
    olFolderCities = 101,
    olFolderInfrared = 102,
};

// Item types (CreateItem, AddItemToInfraredFolder).
enum OlItemType {
    olAppointmentItem = 1,
    olContactItem = 2,
    olTaskItem = 3,
    olCityItem = 102,
};

enum OlImportance {
    olImportanceLow = 0,
    olImportanceNormal = 1,
    olImportanceHigh = 2,
};

enum OlSensitivity {
    olNormal = 0,
    olPersonal = 1,
    olPrivate = 2,
    olConfidential = 3,
};

enum OlBusyStatus {
    olFree = 0,
    olTentative = 1,
    olBusy = 2,
    olOutOfOffice = 3,
};

enum OlMeetingStatus {
    olNonMeeting = 0,
    olMeeting = 1,
    olMeetingReceived = 3,
    olMeetingCanceled = 5,
};

// Reminder options: bits.
enum OlReminderOptions {
    olLED = 1,
    olVibrate = 2,
    olDialog = 4,
    olSound = 8,
    olRepeat = 16,
};

enum OlRecurrenceType {
    olRecursOnce = -1, // not recurring (ClearRecurrencePattern)
    olRecursDaily = 0,
    olRecursWeekly = 1,
    olRecursMonthly = 2,  // on DayOfMonth
    olRecursMonthNth = 3, // the Instance-th DayOfWeekMask day
    olRecursYearly = 5,   // on DayOfMonth of MonthOfYear
    olRecursYearNth = 6,  // the Instance-th DayOfWeekMask day of MonthOfYear
};

// DayOfWeekMask bits.
enum OlDaysOfWeek {
    olSunday = 1,
    olMonday = 2,
    olTuesday = 4,
    olWednesday = 8,
    olThursday = 16,
    olFriday = 32,
    olSaturday = 64,
};

extern const CLSID CLSID_Application;
extern const IID IID_IPOutlookApp;
extern const IID IID_IFolder;
extern const IID IID_IPOutlookItemCollection;
extern const IID IID_IAppointment;
extern const IID IID_ITask;
extern const IID IID_IContact;
extern const IID IID_IRecurrencePattern;
extern const IID IID_IExceptions;
extern const IID IID_IException;

struct IPOutlookApp;
struct IFolder;
struct IPOutlookItemCollection;
struct IAppointment;
struct ITask;
struct IContact;
struct IRecurrencePattern;
struct IExceptions;
struct IException;

struct IPOutlookApp : IUnknown {
    // The owner window's handle, pointer-sized on this device.
    STDMETHOD(Logon)(LONG_PTR hwnd) PURE;
    STDMETHOD(Logoff)() PURE;
    STDMETHOD(get_Version)(BSTR* version) PURE;
    STDMETHOD(GetDefaultFolder)(int folder, IFolder** result) PURE;
    // A new, unsaved item with the store's defaults (an appointment starts at the next whole hour
    // of the device clock and lasts an hour). It gets its Oid when first saved.
    STDMETHOD(CreateItem)(int itemType, IUnknown** item) PURE;
    // Any saved item: appointment, task or contact. Fails with E_INVALIDARG for an unknown oid.
    STDMETHOD(GetItemFromOid)(LONG oid, IUnknown** item) PURE;
    STDMETHOD(ReceiveFromInfrared)() PURE;
    STDMETHOD(get_OutlookCompatible)(VARIANT_BOOL* compatible) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;
    STDMETHOD(SysFreeString)(BSTR text) PURE;
    STDMETHOD(VariantTimeToSystemTime)(DATE date, SYSTEMTIME* time) PURE;
    STDMETHOD(SystemTimeToVariantTime)(SYSTEMTIME* time, DATE* date) PURE;

protected:
    ~IPOutlookApp() = default;
};

struct IFolder : IUnknown {
    STDMETHOD(get_Items)(IPOutlookItemCollection** items) PURE;
    STDMETHOD(get_DefaultItemType)(int* itemType) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;
    // The infrared folder only: AddItemToInfraredFolder queues an item; SendToInfrared writes each
    // queued item as a vCalendar (appointments, tasks) or vCard (contacts) file into the device's
    // infrared outbox and empties the folder.
    STDMETHOD(AddItemToInfraredFolder)(int itemType, IUnknown* item) PURE;
    STDMETHOD(SendToInfrared)() PURE;
    STDMETHOD(ReceiveFromInfrared)(IPOutlookItemCollection** items) PURE;

protected:
    ~IFolder() = default;
};

// A folder's items. Sort takes a property in brackets ("[Start]", "[Subject]", "[DueDate]" ...).
// Find and Restrict take a restriction text:
//   [Start] <= "12/31/2024 11:59 PM" AND [End] >= "12/31/2024 12:00 AM"
// comparisons (= <> < <= > >=) of a bracketed property with a quoted text (dates and times in the
// system default locale's short date and time formats, as GetDateFormatW and GetTimeFormatW give
// them), a number, or True / False; joined with AND, OR, NOT and parentheses. A malformed text makes
// Find and Restrict fail with E_INVALIDARG and leaves the collection as it was. With
// IncludeRecurrences true (appointments), each occurrence of a series is an item of its own: it
// carries the series' Oid and its own Start, End and Duration. Find gives the first item that
// satisfies the restriction in the sort order, FindNext the next one; both fail (E_FAIL, item null)
// when no item is left.
struct IPOutlookItemCollection : IUnknown {
    STDMETHOD(Add)(IUnknown** item) PURE;
    STDMETHOD(get_Count)(int* count) PURE;
    STDMETHOD(Find)(BSTR restriction, IUnknown** item) PURE;
    STDMETHOD(FindNext)(IUnknown** item) PURE;
    // Indexes from 1, in the sort order.
    STDMETHOD(Item)(int index, IUnknown** item) PURE;
    STDMETHOD(Remove)(int index) PURE;
    STDMETHOD(Restrict)(BSTR restriction, IPOutlookItemCollection** items) PURE;
    STDMETHOD(Sort)(BSTR property, VARIANT_BOOL descending) PURE;
    STDMETHOD(get_IncludeRecurrences)(VARIANT_BOOL* include) PURE;
    STDMETHOD(put_IncludeRecurrences)(VARIANT_BOOL include) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

protected:
    ~IPOutlookItemCollection() = default;
};

struct IAppointment : IUnknown {
    // The series' pattern; for a non-recurring appointment a new pattern that makes it recurring
    // once the appointment is saved.
    STDMETHOD(GetRecurrencePattern)(IRecurrencePattern** pattern) PURE;
    STDMETHOD(get_IsRecurring)(VARIANT_BOOL* recurring) PURE;
    STDMETHOD(get_Subject)(BSTR* subject) PURE;
    STDMETHOD(get_Location)(BSTR* location) PURE;
    STDMETHOD(get_Categories)(BSTR* categories) PURE;
    STDMETHOD(get_Start)(DATE* start) PURE;
    STDMETHOD(get_Duration)(LONG* minutes) PURE;
    STDMETHOD(get_End)(DATE* end) PURE;
    STDMETHOD(get_AllDayEvent)(VARIANT_BOOL* allDay) PURE;
    STDMETHOD(get_BusyStatus)(LONG* status) PURE;
    STDMETHOD(get_Sensitivity)(LONG* sensitivity) PURE;
    STDMETHOD(get_ReminderSet)(VARIANT_BOOL* set) PURE;
    STDMETHOD(get_ReminderOptions)(LONG* options) PURE;
    STDMETHOD(get_ReminderMinutesBeforeStart)(LONG* minutes) PURE;
    STDMETHOD(get_ReminderSoundFile)(BSTR* file) PURE;
    STDMETHOD(get_Body)(BSTR* body) PURE;
    STDMETHOD(get_MeetingStatus)(LONG* status) PURE;
    STDMETHOD(get_Oid)(LONG* oid) PURE;
    // The ink note: its length in bytes and a copy the caller frees with LocalFree (null when empty).
    STDMETHOD(get_BodyInk)(int* bytes, BYTE** ink) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

    STDMETHOD(put_Subject)(BSTR subject) PURE;
    STDMETHOD(put_Location)(BSTR location) PURE;
    STDMETHOD(put_Categories)(BSTR categories) PURE;
    // Writing Start keeps the duration (the end moves with it); writing End or Duration keeps Start.
    STDMETHOD(put_Start)(DATE start) PURE;
    STDMETHOD(put_Duration)(LONG minutes) PURE;
    STDMETHOD(put_End)(DATE end) PURE;
    STDMETHOD(put_AllDayEvent)(VARIANT_BOOL allDay) PURE;
    STDMETHOD(put_BusyStatus)(LONG status) PURE;
    STDMETHOD(put_Sensitivity)(LONG sensitivity) PURE;
    STDMETHOD(put_ReminderSet)(VARIANT_BOOL set) PURE;
    STDMETHOD(put_ReminderOptions)(LONG options) PURE;
    STDMETHOD(put_ReminderMinutesBeforeStart)(LONG minutes) PURE;
    STDMETHOD(put_ReminderSoundFile)(BSTR file) PURE;
    STDMETHOD(put_Body)(BSTR body) PURE;
    STDMETHOD(put_BodyInk)(int bytes, const BYTE* ink) PURE;

    // Saving an occurrence (from GetOccurrence or Find with recurrences) stores it as a changed
    // occurrence of its series; deleting one deletes only that occurrence.
    STDMETHOD(Save)() PURE;
    STDMETHOD(Send)() PURE;
    STDMETHOD(Delete)() PURE;
    STDMETHOD(Cancel)() PURE;
    STDMETHOD(Copy)(IAppointment** copy) PURE;
    // Opens the store's appointment editor; returns when it has closed.
    STDMETHOD(Display)() PURE;
    STDMETHOD(ClearRecurrencePattern)() PURE;

protected:
    ~IAppointment() = default;
};

struct IRecurrencePattern : IUnknown {
    STDMETHOD(get_RecurrenceType)(LONG* type) PURE;
    STDMETHOD(get_PatternStartDate)(DATE* date) PURE;
    STDMETHOD(get_StartTime)(DATE* time) PURE;
    STDMETHOD(get_EndTime)(DATE* time) PURE;
    STDMETHOD(get_PatternEndDate)(DATE* date) PURE;
    STDMETHOD(get_NoEndDate)(VARIANT_BOOL* noEnd) PURE;
    STDMETHOD(get_Occurrences)(LONG* count) PURE;
    STDMETHOD(get_Interval)(LONG* interval) PURE;
    STDMETHOD(get_DayOfWeekMask)(LONG* mask) PURE;
    STDMETHOD(get_DayOfMonth)(LONG* day) PURE;
    STDMETHOD(get_Instance)(LONG* instance) PURE;
    STDMETHOD(get_Duration)(LONG* minutes) PURE;
    STDMETHOD(get_MonthOfYear)(LONG* month) PURE;
    STDMETHOD(get_Exceptions)(IExceptions** exceptions) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

    STDMETHOD(put_RecurrenceType)(LONG type) PURE;
    STDMETHOD(put_PatternStartDate)(DATE date) PURE;
    STDMETHOD(put_StartTime)(DATE time) PURE;
    STDMETHOD(put_EndTime)(DATE time) PURE;
    STDMETHOD(put_PatternEndDate)(DATE date) PURE;
    STDMETHOD(put_NoEndDate)(VARIANT_BOOL noEnd) PURE;
    STDMETHOD(put_Occurrences)(LONG count) PURE;
    STDMETHOD(put_Interval)(LONG interval) PURE;
    STDMETHOD(put_DayOfWeekMask)(LONG mask) PURE;
    STDMETHOD(put_DayOfMonth)(LONG day) PURE;
    STDMETHOD(put_Instance)(LONG instance) PURE;
    STDMETHOD(put_Duration)(LONG minutes) PURE;
    STDMETHOD(put_MonthOfYear)(LONG month) PURE;

    // The occurrence that starts at exactly that date and time (to the minute); E_FAIL when none.
    STDMETHOD(GetOccurrence)(DATE start, IAppointment** occurrence) PURE;

protected:
    ~IRecurrencePattern() = default;
};

struct IExceptions : IUnknown {
    // Indexes from 1, in the order of the original dates.
    STDMETHOD(Item)(int index, IException** exception) PURE;
    STDMETHOD(get_Count)(int* count) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

protected:
    ~IExceptions() = default;
};

struct IException : IUnknown {
    // The original start of the occurrence that was changed or deleted.
    STDMETHOD(get_OriginalDate)(DATE* date) PURE;
    STDMETHOD(get_Deleted)(VARIANT_BOOL* deleted) PURE;
    // The changed occurrence; a deleted occurrence has none: E_FAIL with the item null.
    STDMETHOD(get_AppointmentItem)(IAppointment** appointment) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

protected:
    ~IException() = default;
};

struct ITask : IUnknown {
    STDMETHOD(GetRecurrencePattern)(IRecurrencePattern** pattern) PURE;
    STDMETHOD(get_IsRecurring)(VARIANT_BOOL* recurring) PURE;
    STDMETHOD(get_Subject)(BSTR* subject) PURE;
    STDMETHOD(get_Categories)(BSTR* categories) PURE;
    // A task without a start or due date reads 949998.0 (1 January 4501).
    STDMETHOD(get_StartDate)(DATE* date) PURE;
    STDMETHOD(get_DueDate)(DATE* date) PURE;
    STDMETHOD(get_DateCompleted)(DATE* date) PURE;
    STDMETHOD(get_Importance)(LONG* importance) PURE;
    STDMETHOD(get_Complete)(VARIANT_BOOL* complete) PURE;
    STDMETHOD(get_Sensitivity)(LONG* sensitivity) PURE;
    STDMETHOD(get_TeamTask)(VARIANT_BOOL* team) PURE;
    STDMETHOD(get_Body)(BSTR* body) PURE;
    STDMETHOD(get_BodyInk)(int* bytes, BYTE** ink) PURE;
    STDMETHOD(get_ReminderSet)(VARIANT_BOOL* set) PURE;
    STDMETHOD(get_ReminderSoundFile)(BSTR* file) PURE;
    STDMETHOD(get_ReminderTime)(DATE* time) PURE;
    STDMETHOD(get_ReminderOptions)(LONG* options) PURE;
    STDMETHOD(get_Oid)(LONG* oid) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

    STDMETHOD(put_Subject)(BSTR subject) PURE;
    STDMETHOD(put_Categories)(BSTR categories) PURE;
    STDMETHOD(put_StartDate)(DATE date) PURE;
    STDMETHOD(put_DueDate)(DATE date) PURE;
    STDMETHOD(put_Importance)(LONG importance) PURE;
    STDMETHOD(put_Complete)(VARIANT_BOOL complete) PURE;
    STDMETHOD(put_Sensitivity)(LONG sensitivity) PURE;
    STDMETHOD(put_TeamTask)(VARIANT_BOOL team) PURE;
    STDMETHOD(put_Body)(BSTR body) PURE;
    STDMETHOD(put_BodyInk)(int bytes, const BYTE* ink) PURE;
    STDMETHOD(put_ReminderSet)(VARIANT_BOOL set) PURE;
    STDMETHOD(put_ReminderSoundFile)(BSTR file) PURE;
    STDMETHOD(put_ReminderTime)(DATE time) PURE;
    STDMETHOD(put_ReminderOptions)(LONG options) PURE;

    STDMETHOD(Save)() PURE;
    STDMETHOD(Delete)() PURE;
    STDMETHOD(SkipRecurrence)() PURE;
    STDMETHOD(Copy)(ITask** copy) PURE;
    // Opens the store's task editor; returns when it has closed.
    STDMETHOD(Display)() PURE;
    STDMETHOD(ClearRecurrencePattern)() PURE;

protected:
    ~ITask() = default;
};

struct IContact : IUnknown {
    STDMETHOD(get_Birthday)(DATE* date) PURE;
    STDMETHOD(get_Anniversary)(DATE* date) PURE;
    STDMETHOD(get_BusinessFaxNumber)(BSTR* text) PURE;
    STDMETHOD(get_CompanyName)(BSTR* text) PURE;
    STDMETHOD(get_Department)(BSTR* text) PURE;
    STDMETHOD(get_Email1Address)(BSTR* text) PURE;
    STDMETHOD(get_Email2Address)(BSTR* text) PURE;
    STDMETHOD(get_Email3Address)(BSTR* text) PURE;
    STDMETHOD(get_MobileTelephoneNumber)(BSTR* text) PURE;
    STDMETHOD(get_PagerNumber)(BSTR* text) PURE;
    STDMETHOD(get_BusinessTelephoneNumber)(BSTR* text) PURE;
    STDMETHOD(get_HomeTelephoneNumber)(BSTR* text) PURE;
    STDMETHOD(get_JobTitle)(BSTR* text) PURE;
    STDMETHOD(get_Title)(BSTR* text) PURE;
    STDMETHOD(get_FirstName)(BSTR* text) PURE;
    STDMETHOD(get_MiddleName)(BSTR* text) PURE;
    STDMETHOD(get_LastName)(BSTR* text) PURE;
    STDMETHOD(get_Suffix)(BSTR* text) PURE;
    STDMETHOD(get_FileAs)(BSTR* text) PURE;
    STDMETHOD(get_WebPage)(BSTR* text) PURE;
    STDMETHOD(get_Categories)(BSTR* text) PURE;
    STDMETHOD(get_Body)(BSTR* text) PURE;
    STDMETHOD(get_BodyInk)(int* bytes, BYTE** ink) PURE;
    STDMETHOD(get_Sensitivity)(LONG* sensitivity) PURE;
    STDMETHOD(get_Oid)(LONG* oid) PURE;
    STDMETHOD(get_Application)(IPOutlookApp** app) PURE;

    STDMETHOD(put_Birthday)(DATE date) PURE;
    STDMETHOD(put_Anniversary)(DATE date) PURE;
    STDMETHOD(put_BusinessFaxNumber)(BSTR text) PURE;
    STDMETHOD(put_CompanyName)(BSTR text) PURE;
    STDMETHOD(put_Department)(BSTR text) PURE;
    STDMETHOD(put_Email1Address)(BSTR text) PURE;
    STDMETHOD(put_Email2Address)(BSTR text) PURE;
    STDMETHOD(put_Email3Address)(BSTR text) PURE;
    STDMETHOD(put_MobileTelephoneNumber)(BSTR text) PURE;
    STDMETHOD(put_PagerNumber)(BSTR text) PURE;
    STDMETHOD(put_BusinessTelephoneNumber)(BSTR text) PURE;
    STDMETHOD(put_HomeTelephoneNumber)(BSTR text) PURE;
    STDMETHOD(put_JobTitle)(BSTR text) PURE;
    STDMETHOD(put_Title)(BSTR text) PURE;
    STDMETHOD(put_FirstName)(BSTR text) PURE;
    STDMETHOD(put_MiddleName)(BSTR text) PURE;
    STDMETHOD(put_LastName)(BSTR text) PURE;
    STDMETHOD(put_Suffix)(BSTR text) PURE;
    STDMETHOD(put_FileAs)(BSTR text) PURE;
    STDMETHOD(put_WebPage)(BSTR text) PURE;
    STDMETHOD(put_Categories)(BSTR text) PURE;
    STDMETHOD(put_Body)(BSTR text) PURE;
    STDMETHOD(put_BodyInk)(int bytes, const BYTE* ink) PURE;
    STDMETHOD(put_Sensitivity)(LONG sensitivity) PURE;

    STDMETHOD(Save)() PURE;
    STDMETHOD(Delete)() PURE;
    STDMETHOD(Copy)(IContact** copy) PURE;
    // Opens the store's contact editor; returns when it has closed.
    STDMETHOD(Display)() PURE;

protected:
    ~IContact() = default;
};
