#include "app/program_parts.h"

// The views and dialogs join the product here, each with its own include, as they land:
//   views   1 AgendaView (views/agenda/agenda_view.h), 2 WeekView (views/week/week_view.h),
//           3 MonthView (views/month/month_view.h)
//   dialogs AboutBox (dialog 102), OptionsSheet, AppointmentFilterSheet, TaskFilterSheet,
//           FastTaskEntry (dialog 107)
// Until then a view number builds nothing (the frame then shows the out-of-memory box and
// closes) and a dialog command shows nothing.
ProgramParts productParts() {
    ProgramParts parts;
    parts.makeView = [](int) -> std::unique_ptr<CalendarView> { return nullptr; };
    auto none = [](HWND) -> INT_PTR { return 0; };
    parts.about = none;
    parts.options = none;
    parts.appointmentFilter = none;
    parts.taskFilter = none;
    parts.fastTaskEntry = none;
    return parts;
}
