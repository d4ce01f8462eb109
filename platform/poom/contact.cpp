#include "poom/contact.h"

#include "objstore/store.h"
#include "poom/bstr_text.h"
#include "poom/editor_hook.h"
#include "poom/ink_buffer.h"
#include "poom/item_store.h"

namespace poom {

namespace {

HRESULT getDate(const std::optional<LocalSeconds>& value, DATE* date) {
    if (!date)
        return E_POINTER;
    *date = value ? dateFromSeconds(*value) : noDate;
    return S_OK;
}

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

} // namespace

Contact::Contact(IPOutlookApp* app) {
    if (app) {
        app->AddRef();
        app_ = ComPtr<IPOutlookApp>(app);
    }
}

Contact* Contact::load(IPOutlookApp* app, CEOID oid) {
    sql::Connection* connection = objstore::Store::connection();
    if (!connection)
        return nullptr;
    auto* contact = new Contact(app);
    if (!items::load(*connection, oid, contact->data_)) {
        contact->Release();
        return nullptr;
    }
    return contact;
}

STDMETHODIMP Contact::get_Birthday(DATE* date) {
    return getDate(data_.birthday, date);
}
STDMETHODIMP Contact::get_Anniversary(DATE* date) {
    return getDate(data_.anniversary, date);
}
STDMETHODIMP Contact::put_Birthday(DATE date) {
    return putDate(date, data_.birthday);
}
STDMETHODIMP Contact::put_Anniversary(DATE date) {
    return putDate(date, data_.anniversary);
}

#define CONTACT_TEXT(name)                                                                                   \
    STDMETHODIMP Contact::get_##name(BSTR* text) {                                                           \
        return toBstr(data_.field(ContactField::name), text);                                                \
    }                                                                                                        \
    STDMETHODIMP Contact::put_##name(BSTR text) {                                                            \
        data_.field(ContactField::name) = fromBstr(text);                                                    \
        return S_OK;                                                                                         \
    }
CONTACT_TEXT(BusinessFaxNumber)
CONTACT_TEXT(CompanyName)
CONTACT_TEXT(Department)
CONTACT_TEXT(Email1Address)
CONTACT_TEXT(Email2Address)
CONTACT_TEXT(Email3Address)
CONTACT_TEXT(MobileTelephoneNumber)
CONTACT_TEXT(PagerNumber)
CONTACT_TEXT(BusinessTelephoneNumber)
CONTACT_TEXT(HomeTelephoneNumber)
CONTACT_TEXT(JobTitle)
CONTACT_TEXT(Title)
CONTACT_TEXT(FirstName)
CONTACT_TEXT(MiddleName)
CONTACT_TEXT(LastName)
CONTACT_TEXT(Suffix)
CONTACT_TEXT(FileAs)
CONTACT_TEXT(WebPage)
CONTACT_TEXT(Categories)
CONTACT_TEXT(Body)
#undef CONTACT_TEXT

STDMETHODIMP Contact::get_BodyInk(int* bytes, BYTE** ink) {
    return giveInk(data_.ink, bytes, ink);
}
STDMETHODIMP Contact::put_BodyInk(int bytes, const BYTE* ink) {
    return takeInk(bytes, ink, data_.ink);
}
STDMETHODIMP Contact::get_Sensitivity(LONG* sensitivity) {
    if (!sensitivity)
        return E_POINTER;
    *sensitivity = data_.sensitivity;
    return S_OK;
}
STDMETHODIMP Contact::put_Sensitivity(LONG sensitivity) {
    data_.sensitivity = sensitivity;
    return S_OK;
}
STDMETHODIMP Contact::get_Oid(LONG* oid) {
    if (!oid)
        return E_POINTER;
    *oid = static_cast<LONG>(data_.oid);
    return S_OK;
}
STDMETHODIMP Contact::get_Application(IPOutlookApp** app) {
    return giveOut(app_.get(), app);
}
STDMETHODIMP Contact::Save() {
    return items::saveItem(data_) ? S_OK : E_FAIL;
}
STDMETHODIMP Contact::Delete() {
    return items::deleteItem(ItemKind::Contact, data_.oid) ? S_OK : E_FAIL;
}
STDMETHODIMP Contact::Copy(IContact** copy) {
    if (!copy)
        return E_POINTER;
    auto* twin = new Contact(app_.get());
    twin->data_ = data_;
    twin->data_.oid = 0;
    twin->data_.uid.clear();
    *copy = twin;
    return S_OK;
}
STDMETHODIMP Contact::Display() {
    return runEditor(ItemKind::Contact, this);
}

} // namespace poom
