// Tools > "Options...": the General and Appointment pages over the settings.
#pragma once

#include "core/app_settings.h"
#include "dialogs/appointment_options_page.h"
#include "dialogs/daywarden_sheet.h"
#include "dialogs/find_contacts_application.h"
#include "dialogs/general_options_page.h"

// Both pages are members, so they last as long as the sheet object and are destroyed before its
// base class.
class OptionsSheet : public DaywardenSheet {
public:
    // Another finder can replace the default search of the file system.
    explicit OptionsSheet(AppSettings& settings,
                          GeneralOptionsPage::ContactsFinder findContacts = findContactsApplication);

private:
    GeneralOptionsPage general_;
    AppointmentOptionsPage appointment_;
};
