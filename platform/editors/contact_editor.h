// The contact editor: name, company, phones and e-mail. The contact is filed as "Last, First"
// (or whichever of name and company it has) so the contacts list can sort it.
#pragma once

#include <string>

#include "editors/editor_dialog.h"
#include "pimstore.h"

namespace editors {

// How a contact with these parts is filed.
std::u16string fileAsName(const std::u16string& first, const std::u16string& last,
                          const std::u16string& company);

class ContactEditor : public EditorDialog {
public:
    // Borrows the item for the dialog's life.
    explicit ContactEditor(IContact* item) : item_(item) {}

    enum : WORD {
        kFirstName = 1201,
        kLastName,
        kCompany,
        kWorkPhone,
        kHomePhone,
        kMobilePhone,
        kEmail,
    };

protected:
    void layOut(FormLayout& form) override;
    std::u16string caption() const override { return u"Contacts"; }
    void load() override;
    bool save() override;

private:
    IContact* item_;
};

} // namespace editors
