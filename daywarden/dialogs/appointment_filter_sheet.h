// Tools > "Appointment Filter...": one categories page for the appointment filter (AFilter).
#pragma once

#include "core/app_settings.h"
#include "dialogs/categories_page.h"
#include "dialogs/daywarden_sheet.h"

class AppointmentFilterSheet : public DaywardenSheet {
public:
    explicit AppointmentFilterSheet(AppSettings& settings);

private:
    CategoriesPage categories_;
};
