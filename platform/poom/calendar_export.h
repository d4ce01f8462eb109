// The store's appointments and tasks as one iCalendar text (floating local times, as the device
// keeps them): a series with its RRULE and EXDATEs, each changed occurrence as a VEVENT with
// RECURRENCE-ID; tasks as VTODOs with DATE values.
#pragma once

#include <string>
#include <vector>

#include "poom/item_data.h"
#include "sql/connection.h"

namespace poom {

// False with `error` set when the store cannot be read, or when any item cannot.
bool exportCalendar(std::string& text, std::string& error);

// Every item that can be read; each one that cannot (a damaged page of the store) is left out
// and named in `unreadable` ("appointment 12"). False only when the store cannot be read at all.
bool exportCalendar(std::string& text, std::string& error, std::vector<std::string>& unreadable);

// One item as a VCALENDAR of its own, as exportCalendar writes it: a series with its changed
// occurrences (in the order of their original starts), or a task. The same data always gives the
// same text, so a text tells whether an item changed.
std::string appointmentText(const AppointmentData& appointment, const std::vector<ExceptionData>& exceptions);
std::string taskText(const TaskData& task);
// A stored appointment (with its exceptions) or task; false when it cannot be read.
bool exportItem(sql::Connection& connection, ItemKind kind, CEOID oid, std::string& text);

} // namespace poom
