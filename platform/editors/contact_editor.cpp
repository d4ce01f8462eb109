/*
 * Edits a contact through a table that ties each dialog field to its label and to the item's
 * getter and setter. layOut, load and save all walk that table, so one new row there adds a field
 * to all three. save also derives the filing name from the typed names and company before it
 * stores the item.
 */
#include "editors/contact_editor.h"

#include "editors/field_text.h"

namespace editors {
namespace {

struct TextField {
    WORD id;
    const char16_t* label;
    HRESULT (IContact::*get)(BSTR*);
    HRESULT (IContact::*put)(BSTR);
};

// The order here is the order of the rows on the form.
constexpr TextField kFields[] = {
    {ContactEditor::kFirstName, u"First name:", &IContact::get_FirstName, &IContact::put_FirstName},
    {ContactEditor::kLastName, u"Last name:", &IContact::get_LastName, &IContact::put_LastName},
    {ContactEditor::kCompany, u"Company:", &IContact::get_CompanyName, &IContact::put_CompanyName},
    {ContactEditor::kWorkPhone, u"Work tel:", &IContact::get_BusinessTelephoneNumber,
     &IContact::put_BusinessTelephoneNumber},
    {ContactEditor::kHomePhone, u"Home tel:", &IContact::get_HomeTelephoneNumber,
     &IContact::put_HomeTelephoneNumber},
    {ContactEditor::kMobilePhone, u"Mobile tel:", &IContact::get_MobileTelephoneNumber,
     &IContact::put_MobileTelephoneNumber},
    {ContactEditor::kEmail, u"E-mail:", &IContact::get_Email1Address, &IContact::put_Email1Address},
};

} // namespace

std::u16string fileAsName(const std::u16string& first, const std::u16string& last,
                          const std::u16string& company) {
    if (!last.empty() && !first.empty()) {
        return last + u", " + first;
    }
    if (!last.empty() || !first.empty()) {
        // One of the two is empty here, so joining them gives the other: "Ann" without a last name
        // is filed as "Ann".
        return last + first;
    }
    // Empty when all three parts are; the contacts list then shows "(No name)".
    return company;
}

void ContactEditor::layOut(FormLayout& form) {
    for (const auto& field : kFields) {
        short y = form.row(field.label);
        form.edit(field.id, kFieldX, y, kFieldWidth);
    }
}

void ContactEditor::load() {
    for (const auto& field : kFields) {
        setItemText(dialog(), field.id, readText(item_, field.get));
    }
}

bool ContactEditor::save() {
    for (const auto& field : kFields) {
        writeText(item_, field.put, itemText(dialog(), field.id));
    }
    // Derived from the dialog's text on each save, so a changed name also moves the contact in the
    // sorted list.
    writeText(item_, &IContact::put_FileAs,
              fileAsName(itemText(dialog(), kFirstName), itemText(dialog(), kLastName),
                         itemText(dialog(), kCompany)));
    if (FAILED(item_->Save())) {
        refuse(kFirstName, u"The contact could not be saved.");
        return false;
    }
    return true;
}

} // namespace editors
