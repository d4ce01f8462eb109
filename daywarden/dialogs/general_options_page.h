// The Options sheet's "General" page: the views' background colour, the size and weight of their
// content font, and which contacts program "View Contacts" starts.
#pragma once

#include <functional>
#include <string>

#include "core/app_settings.h"
#include "dialogs/colour_picker.h"
#include "dialogs/sheet_page.h"

class GeneralOptionsPage : public SheetPage {
public:
    // Looks for the alternative contacts program when it is chosen and no path is stored yet.
    using ContactsFinder = std::function<std::u16string()>;

    GeneralOptionsPage(AppSettings& settings, ContactsFinder findContacts);

    bool processMessage(winlib::Message& message) override;

protected:
    void load() override;
    bool apply() override;

private:
    void onResetPath(WORD, WORD, HWND);

    AppSettings& settings_;
    ContactsFinder findContacts_;
    ColourPicker picker_;
    int sizeIndex_ = 0;
    UINT bold_ = 0;
    int contacts_ = 0; // 0 Pocket Outlook Contacts, 1 Peopledex
};
