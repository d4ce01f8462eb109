// A contact of the store.
#pragma once

#include "poom/item_data.h"
#include "poom/store_item.h"

namespace poom {

// The class passes itself to StoreItem as the first argument, followed by the COM interface, the
// type of its data and its kind in the store. What is written here is just what differs for a
// contact: the properties and the interface's id.
class Contact : public StoreItem<Contact, IContact, ContactData, ItemKind::Contact> {
public:
    // Explicit, so that an application pointer does not turn into a contact by implicit
    // conversion.
    explicit Contact(IPOutlookApp* app) : StoreItem(app) {}

    // A DATE is a double that counts days from 30 December 1899, with the time of day as its
    // fraction: 1.5 is noon on 31 December 1899.
    STDMETHODIMP get_Birthday(DATE* date) override;
    STDMETHODIMP get_Anniversary(DATE* date) override;
    STDMETHODIMP put_Birthday(DATE date) override;
    STDMETHODIMP put_Anniversary(DATE date) override;
    // The text pairs from here on are defined by the CONTACT_TEXT macro in contact.cpp. By COM's
    // rules a BSTR handed out belongs to the caller, who frees it with SysFreeString, and one
    // passed in stays the caller's. `override` makes a signature that differs from the inherited
    // one a compile error.
    STDMETHODIMP get_BusinessFaxNumber(BSTR* text) override;
    STDMETHODIMP put_BusinessFaxNumber(BSTR text) override;
    STDMETHODIMP get_CompanyName(BSTR* text) override;
    STDMETHODIMP put_CompanyName(BSTR text) override;
    STDMETHODIMP get_Department(BSTR* text) override;
    STDMETHODIMP put_Department(BSTR text) override;
    STDMETHODIMP get_Email1Address(BSTR* text) override;
    STDMETHODIMP put_Email1Address(BSTR text) override;
    STDMETHODIMP get_Email2Address(BSTR* text) override;
    STDMETHODIMP put_Email2Address(BSTR text) override;
    STDMETHODIMP get_Email3Address(BSTR* text) override;
    STDMETHODIMP put_Email3Address(BSTR text) override;
    STDMETHODIMP get_MobileTelephoneNumber(BSTR* text) override;
    STDMETHODIMP put_MobileTelephoneNumber(BSTR text) override;
    STDMETHODIMP get_PagerNumber(BSTR* text) override;
    STDMETHODIMP put_PagerNumber(BSTR text) override;
    STDMETHODIMP get_BusinessTelephoneNumber(BSTR* text) override;
    STDMETHODIMP put_BusinessTelephoneNumber(BSTR text) override;
    STDMETHODIMP get_HomeTelephoneNumber(BSTR* text) override;
    STDMETHODIMP put_HomeTelephoneNumber(BSTR text) override;
    STDMETHODIMP get_JobTitle(BSTR* text) override;
    STDMETHODIMP put_JobTitle(BSTR text) override;
    STDMETHODIMP get_Title(BSTR* text) override;
    STDMETHODIMP put_Title(BSTR text) override;
    STDMETHODIMP get_FirstName(BSTR* text) override;
    STDMETHODIMP put_FirstName(BSTR text) override;
    STDMETHODIMP get_MiddleName(BSTR* text) override;
    STDMETHODIMP put_MiddleName(BSTR text) override;
    STDMETHODIMP get_LastName(BSTR* text) override;
    STDMETHODIMP put_LastName(BSTR text) override;
    STDMETHODIMP get_Suffix(BSTR* text) override;
    STDMETHODIMP put_Suffix(BSTR text) override;
    STDMETHODIMP get_FileAs(BSTR* text) override;
    STDMETHODIMP put_FileAs(BSTR text) override;
    STDMETHODIMP get_WebPage(BSTR* text) override;
    STDMETHODIMP put_WebPage(BSTR text) override;
    STDMETHODIMP get_Categories(BSTR* text) override;
    STDMETHODIMP put_Categories(BSTR text) override;
    STDMETHODIMP get_Body(BSTR* text) override;
    STDMETHODIMP put_Body(BSTR text) override;

protected:
    // The reference stays valid after the call because it names a global constant.
    const IID& interfaceId() const override { return IID_IContact; }
};

} // namespace poom
