// How a reminder names its time: "9:00 AM - 10:00 AM" for an appointment of the day it reminds on,
// with its short date before it on another day; "All day" for an all-day event; the reminder time
// for a task. In the device locale's formats.
#pragma once

#include <string>

#include "notify/reminder.h"

namespace notify {

std::u16string reminderTimeText(const Reminder& reminder, poom::LocalSeconds now);

} // namespace notify
