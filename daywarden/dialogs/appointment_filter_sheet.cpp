/*
 * Fixes the page's kind to appointments and makes it the sheet's single page.
 */
#include "dialogs/appointment_filter_sheet.h"

AppointmentFilterSheet::AppointmentFilterSheet(AppSettings& settings)
    : categories_(settings, CategoriesPage::Appointments) {
    addPage(categories_);
}
