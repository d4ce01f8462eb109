/*
 * Presents the exceptions of one series as COM objects. Loading a list takes the vector from the
 * thread's cache, and each item handed out shares that vector instead of copying its entry. Both
 * kinds of object hold a reference on the series, which they also ask for the application.
 */
#include "poom/exception_list.h"

#include "objstore/store.h"
#include "poom/appointment.h"
#include "poom/item_store.h"

namespace poom {

ExceptionList* ExceptionList::load(Appointment* series) {
    series->AddRef();
    auto* list = new ExceptionList(series);
    // An unsaved series has nothing in the store to read, so it gets an empty list, not a failure.
    if (!series->isSaved()) {
        list->exceptions_ = std::make_shared<const std::vector<ExceptionData>>();
        return list;
    }
    if (sql::Connection* connection = objstore::Store::connection())
        list->exceptions_ = ExceptionCache::forThread().find(*connection, series->data().oid);
    // Null means no connection or a failed read; a saved series without exceptions has an empty
    // vector instead. The release also gives back the reference taken on the series above.
    if (!list->exceptions_) {
        list->Release();
        return nullptr;
    }
    return list;
}

ExceptionList::~ExceptionList() {
    series_->Release();
}

STDMETHODIMP ExceptionList::Item(int index, IException** exception) {
    if (!exception)
        return E_POINTER;
    *exception = nullptr;
    // Positions count from 1: of three exceptions, 3 is the last valid index and reads element 2.
    if (index < 1 || index > static_cast<int>(exceptions_->size()))
        return E_INVALIDARG;
    *exception =
        new SeriesException(series_, exceptions_, (*exceptions_)[static_cast<std::size_t>(index - 1)]);
    return S_OK;
}

STDMETHODIMP ExceptionList::get_Count(int* count) {
    if (!count)
        return E_POINTER;
    *count = static_cast<int>(exceptions_->size());
    return S_OK;
}

STDMETHODIMP ExceptionList::get_Application(IPOutlookApp** app) {
    return series_->get_Application(app);
}

SeriesException::SeriesException(Appointment* series, ExceptionCache::Exceptions list,
                                 const ExceptionData& data)
    : series_(series), list_(std::move(list)), data_(data) {
    series_->AddRef();
}

SeriesException::~SeriesException() {
    series_->Release();
}

STDMETHODIMP SeriesException::get_OriginalDate(DATE* date) {
    if (!date)
        return E_POINTER;
    *date = dateFromSeconds(data_.original);
    return S_OK;
}

STDMETHODIMP SeriesException::get_Deleted(VARIANT_BOOL* deleted) {
    if (!deleted)
        return E_POINTER;
    *deleted = data_.deleted ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP SeriesException::get_AppointmentItem(IAppointment** appointment) {
    if (!appointment)
        return E_POINTER;
    *appointment = nullptr;
    if (data_.deleted)
        return E_FAIL;
    // The occurrence is looked up by its original start, since a changed one may now start at
    // another time.
    IPOutlookApp* app = nullptr;
    series_->get_Application(&app);
    *appointment = Appointment::loadOccurrence(app, series_->data().oid, data_.original);
    if (app)
        app->Release();
    return *appointment ? S_OK : E_FAIL;
}

STDMETHODIMP SeriesException::get_Application(IPOutlookApp** app) {
    return series_->get_Application(app);
}

} // namespace poom
