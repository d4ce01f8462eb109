// One reminder that is due: what the bubble and the desktop notification show and what the record
// of fired reminders is keyed by.
#pragma once

#include <string>

#include "poom/local_time.h"
#include "windef.h"

namespace notify {

enum class ReminderKind { Appointment, Task };

struct Reminder {
    ReminderKind kind = ReminderKind::Appointment;
    LONG oid = 0;
    // An appointment's occurrence start (its own start when it is not a series); for a task its
    // reminder time. Together with the oid it names the occurrence, whatever its reminder says.
    poom::LocalSeconds occurrence = 0;
    poom::LocalSeconds due = 0;
    poom::LocalSeconds start = 0;
    poom::LocalSeconds end = 0;
    bool allDay = false;
    bool sound = true;
    std::u16string subject;
    std::u16string location;

    // "a:OID:START" or "t:OID:TIME": the occurrence, stable while its item changes.
    std::string key() const;
};

} // namespace notify
