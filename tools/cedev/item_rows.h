// The rows the listing commands print for an item, its columns separated by tabs: `day` and
// `search` for appointments, `tasks` and `search --tasks` for tasks.
#pragma once

#include <iosfwd>

#include "pimstore.h"

namespace cedev {

// oid, start, end, all-day, recurring, exception, subject.
void printAppointmentRow(std::ostream& out, IAppointment* appointment);
// oid, start, due (or -), importance, complete, private, categories, subject.
void printTaskRow(std::ostream& out, ITask* task);

} // namespace cedev
