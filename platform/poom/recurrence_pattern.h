// The recurrence pattern of an appointment: its properties edit the appointment's rule, which is
// written when the appointment is saved.
#pragma once

#include "pimstore.h"
#include "poom/com_object.h"

namespace poom {

class Appointment;

// Holds no recurrence data of its own, so an edit through it is at once visible in the
// appointment, and discarding the pattern object undoes nothing.
class RecurrencePattern : public ComObject<IRecurrencePattern> {
public:
    // The owner must not be null: it is used at once to take the reference.
    explicit RecurrencePattern(Appointment* owner);
    // Gives back the owner's reference; until then the appointment outlives its pattern, even when
    // the caller has released the appointment first.
    ~RecurrencePattern() override;

    STDMETHODIMP get_RecurrenceType(LONG* type) override;
    STDMETHODIMP get_PatternStartDate(DATE* date) override;
    STDMETHODIMP get_StartTime(DATE* time) override;
    STDMETHODIMP get_EndTime(DATE* time) override;
    STDMETHODIMP get_PatternEndDate(DATE* date) override;
    STDMETHODIMP get_NoEndDate(VARIANT_BOOL* noEnd) override;
    STDMETHODIMP get_Occurrences(LONG* count) override;
    STDMETHODIMP get_Interval(LONG* interval) override;
    STDMETHODIMP get_DayOfWeekMask(LONG* mask) override;
    STDMETHODIMP get_DayOfMonth(LONG* day) override;
    STDMETHODIMP get_Instance(LONG* instance) override;
    STDMETHODIMP get_Duration(LONG* minutes) override;
    STDMETHODIMP get_MonthOfYear(LONG* month) override;
    STDMETHODIMP get_Exceptions(IExceptions** exceptions) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;
    STDMETHODIMP put_RecurrenceType(LONG type) override;
    // Moves the appointment itself, start and end alike, as do the setters for the times and the
    // duration; the others change pattern fields.
    STDMETHODIMP put_PatternStartDate(DATE date) override;
    STDMETHODIMP put_StartTime(DATE time) override;
    STDMETHODIMP put_EndTime(DATE time) override;
    STDMETHODIMP put_PatternEndDate(DATE date) override;
    STDMETHODIMP put_NoEndDate(VARIANT_BOOL noEnd) override;
    STDMETHODIMP put_Occurrences(LONG count) override;
    STDMETHODIMP put_Interval(LONG interval) override;
    STDMETHODIMP put_DayOfWeekMask(LONG mask) override;
    STDMETHODIMP put_DayOfMonth(LONG day) override;
    STDMETHODIMP put_Instance(LONG instance) override;
    STDMETHODIMP put_Duration(LONG minutes) override;
    STDMETHODIMP put_MonthOfYear(LONG month) override;
    // Sets the out pointer to null before searching, so it is null after E_FAIL. An argument that
    // is no valid date also gives E_FAIL, not E_INVALIDARG as in the setters.
    STDMETHODIMP GetOccurrence(DATE start, IAppointment** occurrence) override;

protected:
    const IID& interfaceId() const override { return IID_IRecurrencePattern; }

private:
    Appointment* owner_; // holds a reference
};

} // namespace poom
