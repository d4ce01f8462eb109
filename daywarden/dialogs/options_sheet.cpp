/*
 * Builds the sheet from its two pages, both working on the same settings object.
 */
#include "dialogs/options_sheet.h"

#include <utility>

OptionsSheet::OptionsSheet(AppSettings& settings, GeneralOptionsPage::ContactsFinder findContacts)
    : general_(settings, std::move(findContacts)), appointment_(settings) {
    addPage(general_);
    addPage(appointment_);
}
