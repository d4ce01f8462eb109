/*
 * Fills the frame's table with functions that fetch the settings and the session when called, so
 * building the table creates no view or dialog. A view lives on in the frame that asked for it,
 * while a dialog object lasts for one call.
 */
#include "app/program_parts.h"

#include "app/program.h"
#include "dialogs/about_box.h"
#include "dialogs/appointment_filter_sheet.h"
#include "dialogs/fast_task_entry.h"
#include "dialogs/options_sheet.h"
#include "dialogs/task_filter_sheet.h"
#include "views/agenda/agenda_view.h"
#include "views/month/month_view.h"
#include "views/week/week_view.h"

// The views and dialogs of the product, each joining here with its own include.
ProgramParts productParts() {
    ProgramParts parts;
    // Each call makes a new view and passes its ownership to the caller; the frame answers null by
    // closing.
    parts.makeView = [](int view) -> std::unique_ptr<CalendarView> {
        switch (view) {
        case 1:
            return std::make_unique<AgendaView>(appSettings(), pimSession());
        case 2:
            return std::make_unique<WeekView>(appSettings(), pimSession());
        case 3:
            return std::make_unique<MonthView>(appSettings(), pimSession());
        default:
            return nullptr;
        }
    };
    // The box is a temporary, destroyed after run has returned its result.
    parts.about = [](HWND owner) -> INT_PTR { return AboutBox().run(owner); };
    parts.options = [](HWND owner) -> INT_PTR { return OptionsSheet(appSettings()).show(owner); };
    parts.appointmentFilter = [](HWND owner) -> INT_PTR {
        return AppointmentFilterSheet(appSettings()).show(owner);
    };
    parts.taskFilter = [](HWND owner) -> INT_PTR { return TaskFilterSheet(appSettings()).show(owner); };
    parts.fastTaskEntry = [](HWND owner) -> INT_PTR { return FastTaskEntry(pimSession()).run(owner); };
    return parts;
}
