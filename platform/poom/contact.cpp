/*
 * Implements the property accessors of a contact as thin steps between COM types and the fields of
 * data_. Dates go through giveDate and putDate on their own members, while texts are looked up by
 * a ContactField key and go through toBstr and putText. The helpers' results are returned
 * unchanged as the HRESULT.
 */
#include "poom/contact.h"

#include "poom/bstr_text.h"

namespace poom {

STDMETHODIMP Contact::get_Birthday(DATE* date) {
    return giveDate(data_.birthday, date);
}
STDMETHODIMP Contact::get_Anniversary(DATE* date) {
    return giveDate(data_.anniversary, date);
}
STDMETHODIMP Contact::put_Birthday(DATE date) {
    return putDate(date, data_.birthday);
}
STDMETHODIMP Contact::put_Anniversary(DATE date) {
    return putDate(date, data_.anniversary);
}

// Makes a getter and a setter from one name, which must be both the property's name in IContact
// and an enumerator of ContactField.
#define CONTACT_TEXT(name)                                                                                   \
    STDMETHODIMP Contact::get_##name(BSTR* text) {                                                           \
        return toBstr(data_.field(ContactField::name), text);                                                \
    }                                                                                                        \
    STDMETHODIMP Contact::put_##name(BSTR text) {                                                            \
        return putText(text, data_.field(ContactField::name));                                               \
    }
// A text property declared in the class needs its line here, or its two methods stay undefined.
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

} // namespace poom
