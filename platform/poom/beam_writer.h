// The texts an item is beamed as: vCalendar 1.0 for appointments and tasks, vCard 2.1 for
// contacts, as handhelds and phones of the time read them.
#pragma once

#include <string>

#include "poom/item_data.h"

namespace poom {

std::string vCalendarOf(const AppointmentData& appointment, const std::vector<ExceptionData>& exceptions);
std::string vCalendarOf(const TaskData& task);
std::string vCardOf(const ContactData& contact);

// A vCalendar 1.0 rule for an RRULE the store keeps; empty when 1.0 cannot say it.
std::string vCalendarRule(const std::string& rule, LocalSeconds start);

} // namespace poom
