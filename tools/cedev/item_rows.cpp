/*
 * Turns an appointment or a task into one line of tab-separated text. Each printer reads the
 * item's properties through its COM interface, then formats dates and flags and flattens free text
 * so that the columns stay in place. The caller keeps its reference to the item.
 */
#include "item_rows.h"

#include <ostream>
#include <string>

#include "poom/appointment.h"
#include "store_access.h"

namespace cedev {

namespace {

// A text on one line: tabs and line breaks would split the row.
std::string oneLine(std::string text) {
    // Replaced one for one, so a CR LF pair becomes two spaces.
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Gives "-" both for a date that is not set and for one that cannot be converted.
std::string dayOf(DATE date) {
    if (date == poom::noDate)
        return "-";
    std::optional<poom::LocalSeconds> seconds = poom::secondsFromDate(date);
    return seconds ? formatDate(*seconds) : "-";
}

} // namespace

void printAppointmentRow(std::ostream& out, IAppointment* appointment) {
    LONG oid = 0;
    DATE start = 0, end = 0;
    VARIANT_BOOL allDay = VARIANT_FALSE, recurring = VARIANT_FALSE;
    BSTR subject = nullptr;
    appointment->get_Oid(&oid);
    appointment->get_Start(&start);
    appointment->get_End(&end);
    appointment->get_AllDayEvent(&allDay);
    appointment->get_IsRecurring(&recurring);
    appointment->get_Subject(&subject);
    // The cast is unchecked: the pointer must be to the store's own poom::Appointment, not another
    // implementation of the interface.
    bool exception = static_cast<poom::Appointment*>(appointment)->isException();
    out << oid << '\t' << formatDateTime(poom::secondsFromDate(start).value_or(0)) << '\t'
        << formatDateTime(poom::secondsFromDate(end).value_or(0)) << '\t' << (allDay ? 1 : 0) << '\t'
        << (recurring ? 1 : 0) << '\t' << (exception ? 1 : 0) << '\t' << oneLine(takeText(subject)) << '\n';
}

void printTaskRow(std::ostream& out, ITask* task) {
    static const char* const importance[] = {"low", "normal", "high"};
    LONG oid = 0, level = 1, sensitivity = 0;
    DATE start = 0, due = 0;
    VARIANT_BOOL complete = VARIANT_FALSE;
    BSTR subject = nullptr, categories = nullptr;
    task->get_Oid(&oid);
    task->get_StartDate(&start);
    task->get_DueDate(&due);
    task->get_Importance(&level);
    task->get_Complete(&complete);
    task->get_Sensitivity(&sensitivity);
    task->get_Categories(&categories);
    task->get_Subject(&subject);
    // The range test guards the array index; a level outside 0 to 2 prints as "normal".
    out << oid << '\t' << dayOf(start) << '\t' << dayOf(due) << '\t'
        << (level >= 0 && level <= 2 ? importance[level] : "normal") << '\t' << (complete ? 1 : 0) << '\t'
        << (sensitivity == olPrivate ? 1 : 0) << '\t' << oneLine(takeText(categories)) << '\t'
        << oneLine(takeText(subject)) << '\n';
}

} // namespace cedev
