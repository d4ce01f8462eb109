// A contact of the store.
#pragma once

#include "pimstore.h"
#include "poom/com_object.h"
#include "poom/item_data.h"

namespace poom {

// One contact held in memory as a ContactData, with the application object kept alive beside it.
// Property calls change the memory copy, and Save writes it out, so edits that are not saved are
// lost with the last Release. The object is reference counted through ComObject and is let go with
// Release, not delete.
class Contact : public ComObject<IContact> {
public:
    // Starts with an empty ContactData. app may be null; otherwise the contact holds a reference
    // to it until it is destroyed.
    explicit Contact(IPOutlookApp* app);
    // Makes a contact from the stored record, or gives null on failure; the caller releases it.
    static Contact* load(IPOutlookApp* app, CEOID oid);
    // Refers into the object, so it is valid as long as the caller holds a reference, and it shows
    // edits not yet saved.
    const ContactData& data() const { return data_; }

    // A contact without the date answers noDate and S_OK, not an error.
    STDMETHODIMP get_Birthday(DATE* date) override;
    STDMETHODIMP get_Anniversary(DATE* date) override;
    STDMETHODIMP put_Birthday(DATE date) override;
    STDMETHODIMP put_Anniversary(DATE date) override;
    // From here to put_Body each pair reads and writes one text field, generated in the source
    // file by a macro; a new text property needs its ContactField value and a macro line there.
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
    STDMETHODIMP get_BodyInk(int* bytes, BYTE** ink) override;
    STDMETHODIMP put_BodyInk(int bytes, const BYTE* ink) override;
    STDMETHODIMP get_Sensitivity(LONG* sensitivity) override;
    STDMETHODIMP put_Sensitivity(LONG sensitivity) override;
    STDMETHODIMP get_Oid(LONG* oid) override;
    STDMETHODIMP get_Application(IPOutlookApp** app) override;
    // Saves the whole ContactData, not single changed fields.
    STDMETHODIMP Save() override;
    STDMETHODIMP Delete() override;
    // The copy comes with one reference, owned by the caller, and is not in the store yet.
    STDMETHODIMP Copy(IContact** copy) override;
    STDMETHODIMP Display() override;

protected:
    // The interface that QueryInterface in ComObject accepts besides IUnknown.
    const IID& interfaceId() const override { return IID_IContact; }

private:
    ComPtr<IPOutlookApp> app_;
    ContactData data_;
};

} // namespace poom
