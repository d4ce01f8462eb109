// An appointment: a saved or new item, or one occurrence of a series (which carries the series'
// Oid, its own times, and the changed occurrence's fields when it is an exception).
#pragma once

#include <memory>
#include <optional>

#include "poom/item_data.h"
#include "poom/recurrence_rule.h"
#include "poom/store_item.h"

namespace poom {

class Appointment : public StoreItem<Appointment, IAppointment, AppointmentData, ItemKind::Appointment> {
public:
    explicit Appointment(IPOutlookApp* app);
    // Null when no saved appointment has that oid.
    static Appointment* load(IPOutlookApp* app, CEOID oid);
    // The occurrence of `series` that was first due at `original` (changed or not); null when the
    // series has none there, or it was deleted.
    static Appointment* loadOccurrence(IPOutlookApp* app, CEOID series, LocalSeconds original);
    // An appointment or occurrence (with `original`) a search read whole.
    static Appointment* fromSearch(IPOutlookApp* app, const AppointmentData& data,
                                   std::optional<LocalSeconds> original, bool changed);

    const AppointmentData& data() const { return data_; }
    AppointmentData& data() { return data_; }
    bool isOccurrence() const { return original_.has_value(); }
    // An occurrence that was changed on its own (its subject, times or flags differ from the series').
    bool isException() const { return exception_; }
    bool isSaved() const { return data_.oid != 0; }

    RecurrenceFields& pattern() { return pattern_; }
    void patternChanged() { patternDirty_ = true; }
    LocalSeconds patternEnd();

    STDMETHODIMP GetRecurrencePattern(IRecurrencePattern** pattern) override;
    STDMETHODIMP get_IsRecurring(VARIANT_BOOL* recurring) override;
    STDMETHODIMP get_Subject(BSTR* subject) override;
    STDMETHODIMP get_Location(BSTR* location) override;
    STDMETHODIMP get_Categories(BSTR* categories) override;
    STDMETHODIMP get_Start(DATE* start) override;
    STDMETHODIMP get_Duration(LONG* minutes) override;
    STDMETHODIMP get_End(DATE* end) override;
    STDMETHODIMP get_AllDayEvent(VARIANT_BOOL* allDay) override;
    STDMETHODIMP get_BusyStatus(LONG* status) override;
    STDMETHODIMP get_ReminderSet(VARIANT_BOOL* set) override;
    STDMETHODIMP get_ReminderOptions(LONG* options) override;
    STDMETHODIMP get_ReminderMinutesBeforeStart(LONG* minutes) override;
    STDMETHODIMP get_ReminderSoundFile(BSTR* file) override;
    STDMETHODIMP get_Body(BSTR* body) override;
    STDMETHODIMP get_MeetingStatus(LONG* status) override;
    STDMETHODIMP put_Subject(BSTR subject) override;
    STDMETHODIMP put_Location(BSTR location) override;
    STDMETHODIMP put_Categories(BSTR categories) override;
    STDMETHODIMP put_Start(DATE start) override;
    STDMETHODIMP put_Duration(LONG minutes) override;
    STDMETHODIMP put_End(DATE end) override;
    STDMETHODIMP put_AllDayEvent(VARIANT_BOOL allDay) override;
    STDMETHODIMP put_BusyStatus(LONG status) override;
    STDMETHODIMP put_ReminderSet(VARIANT_BOOL set) override;
    STDMETHODIMP put_ReminderOptions(LONG options) override;
    STDMETHODIMP put_ReminderMinutesBeforeStart(LONG minutes) override;
    STDMETHODIMP put_ReminderSoundFile(BSTR file) override;
    STDMETHODIMP put_Body(BSTR body) override;
    STDMETHODIMP Save() override;
    STDMETHODIMP Send() override;
    STDMETHODIMP Delete() override;
    STDMETHODIMP Cancel() override;
    STDMETHODIMP ClearRecurrencePattern() override;

protected:
    const IID& interfaceId() const override { return IID_IAppointment; }

private:
    friend StoreItem;
    // A copy also takes the recurrence pattern as it is being edited.
    void copyRestTo(Appointment& twin) const;

    std::optional<LocalSeconds> original_; // set for an occurrence
    RecurrenceFields pattern_;
    bool patternDirty_ = false;
    bool clearPattern_ = false;
    bool exception_ = false;
};

} // namespace poom
