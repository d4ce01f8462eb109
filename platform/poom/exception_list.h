// The changed and deleted occurrences of a series, in the order of their original starts.
#pragma once

#include <vector>

#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/exception_cache.h"
#include "poom/item_data.h"

namespace poom {

class Appointment;

class ExceptionList : public ComObject<IExceptions> {
public:
    static ExceptionList* load(Appointment* series);
    ~ExceptionList() override;

    STDMETHODIMP Item(int index, IException** exception) override;
    STDMETHODIMP get_Count(int* count) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;

protected:
    const IID& interfaceId() const override { return IID_IExceptions; }

private:
    explicit ExceptionList(Appointment* series) : series_(series) {}
    Appointment* series_;                   // holds a reference
    ExceptionCache::Exceptions exceptions_; // never null once loaded
};

class SeriesException : public ComObject<IException> {
public:
    // `data` is one of `list`, which the exception keeps alive instead of copying it.
    SeriesException(Appointment* series, ExceptionCache::Exceptions list, const ExceptionData& data);
    ~SeriesException() override;

    STDMETHODIMP get_OriginalDate(DATE* date) override;
    STDMETHODIMP get_Deleted(VARIANT_BOOL* deleted) override;
    STDMETHODIMP get_AppointmentItem(IAppointment** appointment) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;

protected:
    const IID& interfaceId() const override { return IID_IException; }

private:
    Appointment* series_; // holds a reference
    ExceptionCache::Exceptions list_;
    const ExceptionData& data_;
};

} // namespace poom
