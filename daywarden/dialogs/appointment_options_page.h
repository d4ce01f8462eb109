// The Options sheet's "Appointment" page: which icons the appointment lists show, the first day of
// the week, week numbers and the week view's free-time bar graph.
#pragma once

#include "core/app_settings.h"
#include "dialogs/sheet_page.h"

class AppointmentOptionsPage : public SheetPage {
public:
    explicit AppointmentOptionsPage(AppSettings& settings);

protected:
    void load() override;
    bool apply() override;

private:
    AppSettings& settings_;
    UINT recurIcon_ = 0;
    UINT noteIcon_ = 0;
    UINT privateIcon_ = 0;
    UINT weekNumbers_ = 0;
    UINT hideFreeTime_ = 0;
    int weekStart_ = 0; // 0 Sunday, 1 Monday
};
