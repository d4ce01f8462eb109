// The store's appointments and tasks as one iCalendar text (floating local times, as the device
// keeps them): a series with its RRULE and EXDATEs, each changed occurrence as a VEVENT with
// RECURRENCE-ID; tasks as VTODOs with DATE values.
#pragma once

#include <string>

namespace poom {

// False with `error` set when the store cannot be read.
bool exportCalendar(std::string& text, std::string& error);

} // namespace poom
