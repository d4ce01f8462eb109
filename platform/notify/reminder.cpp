/*
 * Builds the text key that tells one reminder's occurrence from another's.
 */
#include "notify/reminder.h"

namespace notify {

std::string Reminder::key() const {
    return std::string(kind == ReminderKind::Appointment ? "a:" : "t:") + std::to_string(oid) + ":" +
           std::to_string(occurrence);
}

} // namespace notify
